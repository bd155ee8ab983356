#ifndef TARNAMES_H
#define TARNAMES_H

#include <QByteArray>
#include <QString>

#include <cstring>

// The names of update archive entries as the judge and the writer both take them, and the reasons they give.
namespace TarNames {

// The system takes no path or link target of PATH_MAX bytes (its NUL counted) and no name part longer than NAME_MAX.
constexpr int PathMax = 4096;
constexpr int NameMax = 255;

QString quoted(const QByteArray &name);
// Sets the reason; false.
bool fail(QString *problem, const QString &why);
// The reason an entry is refused, naming it; false.
bool refuse(QString *problem, const QByteArray &name, const QString &why);
// The system's words for errno.
QString systemError();

// Calls take(part, length) for each part of a name separated by slashes, empty ones included; stops when it returns
// false.
template <typename Take> void forEachPart(const QByteArray &name, Take take)
{
    const char *part = name.constData();
    const char *const end = part + name.size();
    for (;;) {
        const auto *slash = static_cast<const char *>(std::memchr(part, '/', size_t(end - part)));
        if (!take(part, int((slash ? slash : end) - part)) || !slash)
            return;
        part = slash + 1;
    }
}

inline bool isDot(const char *part, int length)
{
    return length == 1 && part[0] == '.';
}

inline bool isDotDot(const char *part, int length)
{
    return length == 2 && part[0] == '.' && part[1] == '.';
}

enum class NameFault { None, Absolute, Parent, PartTooLong };

// The relative name without empty and "." parts, its parts joined by single slashes, and how many there are.
NameFault normalise(const QByteArray &name, QByteArray *relative, int *parts);

} // namespace TarNames

#endif // TARNAMES_H
