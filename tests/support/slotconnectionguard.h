#ifndef SLOTCONNECTIONGUARD_H
#define SLOTCONNECTIONGUARD_H

// Makes the running test fail on any "QMetaObject::connectSlotsByName: No matching signal" warning: a page
// slot named on_<objectName>_<signal> whose widget or signal is misspelt would otherwise never run. Call it
// once, in initTestCase(); other messages go on to the previous handler.
void installSlotConnectionGuard();

#endif // SLOTCONNECTIONGUARD_H
