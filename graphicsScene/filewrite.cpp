#include "filewrite.h"

#include "scenetrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Syncs the file or folder at path to the disk; 0, or the error.
int syncPath(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | flags);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    return synced ? 0 : error;
}

} // namespace

namespace FileWrite {

bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.flush();
}

bool commit(QSaveFile &file, const QByteArray &bytes, QString *errorString)
{
    const bool written = writeAll(file, bytes);
    QString error = file.errorString();
    if (!written)
        file.cancelWriting();
    if (!file.commit()) {
        // A failed rename (or sync) reports its own error.
        if (written)
            error = file.errorString();
        if (errorString)
            *errorString = error;
        return false;
    }
    return syncFolder(file.fileName(), errorString);
}

bool syncFolder(const QString &path, QString *errorString)
{
    // A save file writes through a link at its name into the folder of the link's target, which it finds thus.
    QFileInfo landed(path);
    int maxDepth = 128;
    while (--maxDepth && landed.isSymLink())
        landed.setFile(landed.symLinkTarget());
    const QString folder = (maxDepth > 0 ? landed : QFileInfo(path)).absolutePath();
    const int error = syncPath(QFile::encodeName(folder), O_DIRECTORY);
    if (error == 0)
        return true;
    qCWarning(lcScene) << "cannot sync the folder" << folder << ":" << std::strerror(error);
    if (errorString)
        *errorString = QStringLiteral("Cannot sync the folder %1: %2")
                           .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

bool placeFile(const QString &from, const QString &to, QString *errorString)
{
    const auto failed = [errorString](int error) {
        if (errorString)
            *errorString = QString::fromLocal8Bit(std::strerror(error));
        return false;
    };
    // The data reaches the disk before the name does: a power cut must not leave the name on an empty file.
    const QByteArray source = QFile::encodeName(from);
    if (const int error = syncPath(source, 0))
        return failed(error);
    if (std::rename(source.constData(), QFile::encodeName(to).constData()) != 0)
        return failed(errno);
    return syncFolder(to, errorString);
}

bool replace(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    return commit(file, bytes, errorString);
}

bool appendWhole(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    const qint64 before = file.size();
    if (writeAll(file, bytes))
        return true;
    if (errorString)
        *errorString = file.errorString();
    // Whatever part of the record reached the file goes again.
    file.resize(before);
    return false;
}

} // namespace FileWrite
