#ifndef MOUNTCHECK_H
#define MOUNTCHECK_H

#include <QString>

// Answers whether a folder is a mount point: the USB disk folder is only written to while a disk is mounted on it,
// so that a copy never lands in the empty folder beneath. Everything that asks goes through instance(); tests
// install their own answer with setInstance().
//
// While a device root is set (DevicePaths, as on a desktop run or in a test) nothing is mounted below it, so the
// real check counts an existing folder as mounted, as the command runner reports mounts done.
class MountCheck
{
public:
    virtual ~MountCheck() = default;

    virtual bool isMounted(const QString &folder);

    static MountCheck *instance();
    // Replaces the check (not owned); nullptr restores the real one.
    static void setInstance(MountCheck *check);
};

#endif // MOUNTCHECK_H
