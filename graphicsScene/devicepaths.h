#ifndef DEVICEPATHS_H
#define DEVICEPATHS_H

#include <QString>

// The one place where absolute device paths ("/counterFiles/", "/udisk/", "/opt", "/dev/...") are resolved.
// Every such path is placed under a settable root, so that a desktop run or a test never touches the real system:
// the root comes from the environment variable TEVRA_DEVICE_ROOT at start and can be changed with setRoot().
// An empty root means the real file-system root (the device).
class DevicePaths
{
public:
    static QString root();
    static void setRoot(const QString &root);

    // absolutePath must start with "/"; returns it below the root.
    static QString map(const QString &absolutePath);

    static QString counterFilesDir(); // "/counterFiles/"
    static QString udiskDir();        // "/udisk/"

private:
    DevicePaths() = delete;
};

#endif // DEVICEPATHS_H
