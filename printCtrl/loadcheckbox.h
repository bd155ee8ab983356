#ifndef LOADCHECKBOX_H
#define LOADCHECKBOX_H

class QCheckBox;

// Loads a settings page's check box with a stored value: partly checked first, tristate off, then the value. The
// box so emits its state change on every load, and its state slot always runs with the loaded value (state slots
// act on checked and unchecked and ignore the partly checked state).
void loadCheckBox(QCheckBox *box, bool checked);

#endif // LOADCHECKBOX_H
