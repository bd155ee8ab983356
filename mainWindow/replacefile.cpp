#include "replacefile.h"

#include "filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <climits>
#include <unistd.h>
#endif

namespace {

// The system's own limit on links followed in one path.
constexpr int MaxLinks = 40;

// The target of the symbolic link at path as it is written (Qt's symLinkTarget() resolves ".." by the names, not as
// the system does); null when path is no link.
QString linkText(const QString &path)
{
#ifdef Q_OS_UNIX
    char text[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return length < 0 || size_t(length) >= sizeof text ? QString() : QFile::decodeName(QByteArray(text, int(length)));
#else
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : QString();
#endif
}

} // namespace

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

QString copyDestination(const QString &target)
{
    QString path = target;
    for (int links = 0; links <= MaxLinks; ++links) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        const QString name = path.mid(slash + 1);
        const QString folder
            = QFileInfo(slash < 0 ? QStringLiteral(".") : path.left(qMax(slash, 1))).canonicalFilePath();
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return QString();
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return QFileInfo(path).canonicalFilePath(); // a folder
        const QString place = QDir(folder).filePath(name);
        const QString link = linkText(place);
        if (link.isNull())
            return place;
        path = QDir::isAbsolutePath(link) ? link : folder + QLatin1Char('/') + link;
    }
    return QString();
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
