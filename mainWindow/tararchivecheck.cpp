#include "tararchivecheck.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace {

constexpr int BlockSize = 512;
constexpr qint64 MaxHeaderData = 1 << 20; // long names and pax records
constexpr qint64 MaxEntrySize = qint64(1) << 40;
constexpr int MaxLinkHops = 64;

// The decompressed bytes of a gzip file, members one after the other, as gzip -d gives them.
class GzipReader
{
public:
    explicit GzipReader(const QString &path)
        : m_file(path)
        , m_in(256 * 1024, Qt::Uninitialized)
    {
        m_ok = m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
            && inflateInit2(&m_stream, 16 + MAX_WBITS) == Z_OK;
        m_initialised = m_ok;
    }
    ~GzipReader()
    {
        if (m_initialised)
            inflateEnd(&m_stream);
    }
    GzipReader(const GzipReader &) = delete;
    GzipReader &operator=(const GzipReader &) = delete;

    // Fills out with exactly size bytes; false at the end of the data or on an error.
    bool readExactly(char *out, qint64 size)
    {
        while (size > 0 && m_ok) {
            if (m_stream.avail_in == 0 && !refill())
                return false;
            if (m_memberEnded) {
                // Another member follows.
                if (inflateReset(&m_stream) != Z_OK)
                    return fail();
                m_memberEnded = false;
            }
            const uInt chunk = uInt(qMin<qint64>(size, 1 << 30));
            m_stream.next_out = reinterpret_cast<Bytef *>(out);
            m_stream.avail_out = chunk;
            const int rc = inflate(&m_stream, Z_NO_FLUSH);
            const qint64 produced = chunk - m_stream.avail_out;
            out += produced;
            size -= produced;
            if (rc == Z_STREAM_END)
                m_memberEnded = true;
            else if (rc != Z_OK && !(rc == Z_BUF_ERROR && produced > 0))
                return fail();
        }
        return size == 0 && m_ok;
    }

    bool skip(qint64 size)
    {
        while (size > 0) {
            const qint64 n = qMin<qint64>(size, m_scratch.size());
            if (!readExactly(m_scratch.data(), n))
                return false;
            size -= n;
        }
        return true;
    }

private:
    bool refill()
    {
        const qint64 n = m_file.read(m_in.data(), m_in.size());
        if (n <= 0)
            return fail();
        m_stream.next_in = reinterpret_cast<Bytef *>(m_in.data());
        m_stream.avail_in = uInt(n);
        return true;
    }
    bool fail()
    {
        m_ok = false;
        return false;
    }

    QFile m_file;
    QByteArray m_in;
    QByteArray m_scratch = QByteArray(256 * 1024, Qt::Uninitialized);
    z_stream m_stream {};
    bool m_ok = false;
    bool m_initialised = false;
    bool m_memberEnded = false;
};

// A header field up to its first NUL.
QByteArray field(const char *block, int offset, int length)
{
    const char *start = block + offset;
    const void *nul = std::memchr(start, 0, size_t(length));
    return QByteArray(start, nul ? int(static_cast<const char *>(nul) - start) : length);
}

// Octal (space or NUL padded) or base-256 number; -1 when malformed.
qint64 number(const char *block, int offset, int length)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(block + offset);
    if (bytes[0] & 0x80) {
        if (bytes[0] != 0x80)
            return -1; // negative or too large
        qint64 value = 0;
        for (int i = 1; i < length; ++i) {
            if (value >> 55)
                return -1;
            value = (value << 8) | bytes[i];
        }
        return value;
    }
    qint64 value = 0;
    int i = 0;
    while (i < length && bytes[i] == ' ')
        ++i;
    bool digits = false;
    for (; i < length && bytes[i] >= '0' && bytes[i] <= '7'; ++i) {
        if (value >> 60)
            return -1;
        value = value * 8 + (bytes[i] - '0');
        digits = true;
    }
    for (; i < length; ++i) {
        if (bytes[i] != ' ' && bytes[i] != 0)
            return -1;
    }
    return digits ? value : 0;
}

bool checksumMatches(const char *block)
{
    const qint64 stored = number(block, 148, 8);
    qint64 unsignedSum = 0;
    qint64 signedSum = 0;
    for (int i = 0; i < BlockSize; ++i) {
        const bool inField = i >= 148 && i < 156;
        unsignedSum += inField ? ' ' : static_cast<unsigned char>(block[i]);
        signedSum += inField ? ' ' : static_cast<signed char>(block[i]);
    }
    return stored >= 0 && (stored == unsignedSum || stored == signedSum);
}

// The "key=value" records of a pax header.
bool parsePax(const QByteArray &data, QHash<QByteArray, QByteArray> *records)
{
    int pos = 0;
    while (pos < data.size()) {
        const int space = data.indexOf(' ', pos);
        if (space < 0)
            return false;
        bool ok = false;
        const int length = data.mid(pos, space - pos).toInt(&ok);
        // A record must end inside the header (compared without adding: a length near the largest int would wrap).
        if (!ok || length <= space - pos + 1 || length > data.size() - pos || data.at(pos + length - 1) != '\n')
            return false;
        const QByteArray record = data.mid(space + 1, pos + length - space - 2);
        const int equals = record.indexOf('=');
        if (equals <= 0)
            return false;
        records->insert(record.left(equals), record.mid(equals + 1));
        pos += length;
    }
    return true;
}

// Follows a path inside the unpacking folder the way the unpacking would: ".." steps up, the archive's symbolic
// links are replaced by their targets (the last part only when followLast). False when it leaves the folder;
// otherwise resolved (when not null) receives the path reached.
bool resolveInside(
    const QStringList &parts, bool followLast, const QHash<QString, QString> &links, QStringList *resolved = nullptr)
{
    // What is left to follow: the path given, then the rest of each link target entered, the last one first. A
    // target is read part by part where it stands: spliced in as a list, the unread tails of 64 hops through a
    // long target took gigabytes.
    struct Pending
    {
        QString path;
        int pos;
    };
    QVector<Pending> rest;
    if (!parts.isEmpty())
        rest.append({ parts.join(QLatin1Char('/')), 0 });
    const auto restIsEmpty = [&rest] {
        while (!rest.isEmpty() && rest.last().pos > rest.last().path.size())
            rest.removeLast();
        return rest.isEmpty();
    };
    const auto takePart = [&rest] {
        Pending &pending = rest.last();
        int end = pending.path.indexOf(QLatin1Char('/'), pending.pos);
        if (end < 0)
            end = pending.path.size();
        const QString part = pending.path.mid(pending.pos, end - pending.pos);
        pending.pos = end + 1;
        return part;
    };

    QStringList current;
    int hops = 0;
    while (!restIsEmpty()) {
        const QString part = takePart();
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (current.isEmpty())
                return false;
            current.removeLast();
            continue;
        }
        current.append(part);
        if (restIsEmpty() && !followLast)
            break;
        const auto link = links.constFind(current.join(QLatin1Char('/')));
        if (link == links.constEnd())
            continue;
        if (++hops > MaxLinkHops || link->startsWith(QLatin1Char('/')))
            return false;
        current.removeLast();
        rest.append({ *link, 0 });
    }
    if (resolved)
        *resolved = current;
    return true;
}

// Splits an entry or hard-link name; false for an absolute name or one with a ".." part.
bool splitMemberName(const QString &name, QStringList *parts)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    *parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts->removeAll(QStringLiteral("."));
    return !parts->contains(QStringLiteral(".."));
}

bool report(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
    return false;
}

} // namespace

bool TarArchiveCheck::entriesStayInside(const QString &archivePath, QString *problem)
{
    GzipReader reader(archivePath);
    QHash<QString, QString> links; // symbolic links made so far: member path -> target
    QByteArray longName;
    QByteArray longLink;
    QHash<QByteArray, QByteArray> pax;
    char block[BlockSize];

    for (;;) {
        if (!reader.readExactly(block, BlockSize))
            return report(problem, QStringLiteral("unreadable or truncated archive"));
        if (std::all_of(block, block + BlockSize, [](char c) { return c == 0; }))
            break; // end of archive: unpacking stops here as well
        if (!checksumMatches(block))
            return report(problem, QStringLiteral("damaged header"));
        const char type = block[156];
        const bool meta = type == 'L' || type == 'K' || type == 'x' || type == 'g';
        qint64 size = number(block, 124, 12);
        if (!meta && pax.contains("size")) {
            bool ok = false;
            size = pax.value("size").toLongLong(&ok);
            if (!ok)
                size = -1;
        }
        if (size < 0 || size > MaxEntrySize)
            return report(problem, QStringLiteral("bad entry size"));
        const qint64 padded = (size + BlockSize - 1) / BlockSize * BlockSize;

        if (meta) {
            if (size > MaxHeaderData)
                return report(problem, QStringLiteral("oversized header"));
            QByteArray data(int(padded), Qt::Uninitialized);
            if (!reader.readExactly(data.data(), padded))
                return report(problem, QStringLiteral("truncated archive"));
            data.truncate(int(size));
            if (type == 'L' || type == 'K') {
                const int nul = data.indexOf('\0');
                (type == 'L' ? longName : longLink) = nul < 0 ? data : data.left(nul);
                continue;
            }
            QHash<QByteArray, QByteArray> records;
            if (!parsePax(data, &records))
                return report(problem, QStringLiteral("damaged pax header"));
            for (auto it = records.cbegin(); it != records.cend(); ++it) {
                if (it.key().startsWith("GNU.sparse"))
                    return report(problem, QStringLiteral("sparse entry"));
                if (type == 'g' && (it.key() == "path" || it.key() == "linkpath" || it.key() == "size"))
                    return report(problem, QStringLiteral("global pax %1").arg(QString::fromLatin1(it.key())));
            }
            if (type == 'x')
                pax = records;
            continue;
        }

        QByteArray rawName = field(block, 0, 100);
        if (std::memcmp(block + 257, "ustar\0", 6) == 0) {
            const QByteArray prefix = field(block, 345, 155);
            if (!prefix.isEmpty())
                rawName = prefix + '/' + rawName;
        }
        if (!longName.isEmpty())
            rawName = longName;
        if (pax.contains("path"))
            rawName = pax.value("path");
        QByteArray rawLink = field(block, 157, 100);
        if (!longLink.isEmpty())
            rawLink = longLink;
        if (pax.contains("linkpath"))
            rawLink = pax.value("linkpath");
        longName.clear();
        longLink.clear();
        pax.clear();

        // Byte for byte: names that are not UTF-8 stay as distinct as they are on the disk.
        const QString name = QString::fromLatin1(rawName);
        const QString target = QString::fromLatin1(rawLink);
        QStringList parts;
        if (!splitMemberName(name, &parts))
            return report(problem, QStringLiteral("entry %1 leaves the folder").arg(name));
        // The folders on the way must stay inside as they are at this point of the unpacking.
        QStringList reached;
        if (!resolveInside(parts, false, links, &reached))
            return report(problem, QStringLiteral("entry %1 is written through a link").arg(name));
        // The entry stands where its folders lead, which is where later paths meet it.
        const QString key = reached.join(QLatin1Char('/'));

        QString linkedTarget; // of the symbolic link that a hard link names
        switch (type) {
        case '0':
        case '\0':
        case '7':
        case '5':
            break;
        case '1': {
            QStringList targetParts;
            QStringList targetReached;
            if (!splitMemberName(target, &targetParts) || !resolveInside(targetParts, false, links, &targetReached))
                return report(problem, QStringLiteral("hard link %1 leads outside").arg(name));
            // A hard link to a symbolic link is that link again, read from where the new name stands.
            const auto linked = links.constFind(targetReached.join(QLatin1Char('/')));
            if (linked != links.constEnd()) {
                if (!resolveInside(reached.mid(0, reached.size() - 1) + linked->split(QLatin1Char('/')), true, links))
                    return report(problem, QStringLiteral("hard link %1 leads outside").arg(name));
                linkedTarget = *linked;
            }
            break;
        }
        case '2': {
            if (target.isEmpty() || target.startsWith(QLatin1Char('/')))
                return report(problem, QStringLiteral("link %1 leads outside").arg(name));
            const QStringList from = parts.mid(0, parts.size() - 1);
            if (!resolveInside(from + target.split(QLatin1Char('/')), true, links))
                return report(problem, QStringLiteral("link %1 leads outside").arg(name));
            break;
        }
        case '3':
        case '4':
            return report(problem, QStringLiteral("device node %1").arg(name));
        default:
            return report(problem, QStringLiteral("special entry %1").arg(name));
        }
        if ((type == '1' || type == '2' || type == '5') && size != 0)
            return report(problem, QStringLiteral("entry %1 carries data").arg(name));

        // An entry replaces whatever stood at its name, a link included.
        if (type == '2')
            links.insert(key, target);
        else if (!linkedTarget.isNull())
            links.insert(key, linkedTarget);
        else
            links.remove(key);
        if (!reader.skip(padded))
            return report(problem, QStringLiteral("truncated archive"));
    }

    // A link may only lead outside through a link made after it: check them all again as they finally stand.
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        QStringList from = it.key().split(QLatin1Char('/'));
        from.removeLast();
        if (!resolveInside(from + it.value().split(QLatin1Char('/')), true, links))
            return report(problem, QStringLiteral("link %1 leads outside").arg(it.key()));
    }
    return true;
}
