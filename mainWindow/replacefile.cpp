#include "replacefile.h"

#include "filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

bool replaceFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const bool existed = QFileInfo::exists(target);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!existed && !out.setPermissions(in.permissions()))
        return false; // the save file drops its temporary file
    constexpr qint64 ChunkSize = 1 << 20;
    QByteArray chunk(int(ChunkSize), Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(chunk.data(), ChunkSize);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        // Flushed at once: a short write would otherwise only show in commit(), which puts the cut file in place.
        if (!FileWrite::writeAll(out, QByteArray::fromRawData(chunk.constData(), int(n))))
            return false;
    }
    return out.commit();
}

bool renameOver(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    if (QFileInfo(to).isFile() && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}
