#ifndef REBOOTSCREEN_H
#define REBOOTSCREEN_H

// Announces a restart of the device: finishes the operation log, shows a plain window "System is rebooting..."
// frameless over the whole primary screen and above every other window (painted before it returns; never deleted),
// then flushes the disks and restarts the device through the CommandRunner ("sync", "reboot"). The program keeps
// running behind the window until the device goes down.
void showRebootScreen();

#endif // REBOOTSCREEN_H
