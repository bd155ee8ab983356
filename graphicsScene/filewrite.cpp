#include "filewrite.h"

#include <QFile>
#include <QSaveFile>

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
    return true;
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
