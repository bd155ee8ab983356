#ifndef INPUTWIDGETRESOURCES_H
#define INPUTWIDGETRESOURCES_H

// Registers the keyboard's compiled-in resources (":/inputWidget/keyBoard/black.qss", the key font
// ":/inputWidget/keyBoard/FontAwesome.otf" and the pinyin dictionary ":/dict/dict_pinyin.dat"), which live in a
// static library and so must be registered by the program (and by tests that use them) before the keyboard is
// built.
void initInputWidgetResources();

#endif // INPUTWIDGETRESOURCES_H
