/*
 * Resolves device paths below one root, kept in a function-local static that is first read from
 * TEVRA_DEVICE_ROOT.
 */
#include "devicepaths.h"

#include <QDir>

namespace {
QString &rootStorage()
{
    static QString root = QDir::fromNativeSeparators(qEnvironmentVariable("TEVRA_DEVICE_ROOT"));
    return root;
}
} // namespace

QString DevicePaths::root()
{
    return rootStorage();
}

void DevicePaths::setRoot(const QString &root)
{
    QString r = QDir::fromNativeSeparators(root);
    // Trailing slashes are cut so that map joins cleanly. A root of "/" becomes empty, which means
    // the real root.
    while (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    rootStorage() = r;
}

QString DevicePaths::map(const QString &absolutePath)
{
    const QString &r = rootStorage();
    if (r.isEmpty())
        return absolutePath;
    // A root of "/tmp/dev" and "/udisk/" give "/tmp/dev/udisk/".
    return absolutePath.startsWith(QLatin1Char('/')) ? r + absolutePath : r + QLatin1Char('/') + absolutePath;
}

QString DevicePaths::counterFilesDir()
{
    return map(QStringLiteral("/counterFiles/"));
}

QString DevicePaths::udiskDir()
{
    return map(QStringLiteral("/udisk/"));
}
