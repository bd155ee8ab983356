#ifndef FORCEDDELIVERY_H
#define FORCEDDELIVERY_H

class QCheckBox;

// Sets a check box that mirrors an item flag so that its state-change slot runs every time with the final state:
// first partially checked, then tristate off, then checked or unchecked.
void setCheckedForced(QCheckBox *box, bool checked);

#endif // FORCEDDELIVERY_H
