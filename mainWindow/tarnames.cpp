/*
 * Builds the text of refusal reasons and reduces entry names to a plain relative form: refuse
 * quotes the name and hands the reason to fail, and normalise walks the name with forEachPart,
 * refusing absolute names, ".." parts and parts over NameMax.
 */
#include "tarnames.h"

#include <cerrno>

namespace TarNames {

QString quoted(const QByteArray &name)
{
    return QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"');
}

// problem must not be null, since it is written without a check.
bool fail(QString *problem, const QString &why)
{
    *problem = why;
    return false;
}

bool refuse(QString *problem, const QByteArray &name, const QString &why)
{
    return fail(problem, quoted(name) + QStringLiteral(": ") + why);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

NameFault normalise(const QByteArray &name, QByteArray *relative, int *parts)
{
    relative->clear();
    *parts = 0;
    if (name.startsWith('/'))
        return NameFault::Absolute;
    NameFault fault = NameFault::None;
    // Example: "a//./b/" yields relative "a/b" and parts 2, because the empty and "." parts are
    // dropped. A fault stops the walk at once, so relative and parts then hold only the parts
    // before it.
    forEachPart(name, [&](const char *part, int length) {
        if (isDotDot(part, length))
            fault = NameFault::Parent;
        else if (length > NameMax)
            fault = NameFault::PartTooLong;
        if (fault != NameFault::None)
            return false;
        if (length > 0 && !isDot(part, length)) {
            if (!relative->isEmpty())
                relative->append('/');
            relative->append(part, length);
            ++*parts;
        }
        return true;
    });
    return fault;
}

} // namespace TarNames
