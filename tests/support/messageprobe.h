#ifndef MESSAGEPROBE_H
#define MESSAGEPROBE_H

#include <QStringList>

// The program's message windows (top-level widgets named "MyMessageBox") as a test sees them.
class MessageProbe
{
public:
    // Texts ("contentLabel") of the message windows on screen.
    static QStringList shown();
    // Deletes every message window at once.
    static void closeAll();
    // The texts on screen; every message window is then deleted.
    static QStringList take();
};

#endif // MESSAGEPROBE_H
