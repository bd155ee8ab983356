#include "filewrite.h"

#include "scenetrace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
    syncFolder(file.fileName());
    return true;
}

void syncFolder(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        qCWarning(lcScene) << "cannot sync the folder" << folder << ":" << std::strerror(error);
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
