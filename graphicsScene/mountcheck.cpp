/*
 * Answers mount questions through a replaceable check: instance() returns the installed check, or
 * else a static real one.
 */
#include "mountcheck.h"

#include "devicepaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
MountCheck *&installedCheck()
{
    static MountCheck *check = nullptr;
    return check;
}
} // namespace

bool MountCheck::isMounted(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QString root = DevicePaths::root();
    if (!root.isEmpty() && root != QLatin1String("/"))
        return true;
    // A mounted folder is the root of its own file system, whereas a plain folder resolves to the
    // root of the disk beneath it.
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady()
        && QDir(storage.rootPath()).canonicalPath() == QDir(info.canonicalFilePath()).canonicalPath();
}

MountCheck *MountCheck::instance()
{
    static MountCheck real;
    return installedCheck() ? installedCheck() : &real;
}

void MountCheck::setInstance(MountCheck *check)
{
    installedCheck() = check;
}
