#include "tararchivecheck.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace {

constexpr int BlockSize = 512;
constexpr qint64 MaxHeaderData = 1 << 20; // long names and pax records
constexpr qint64 MaxEntrySize = qint64(1) << 40;
// The system follows at most 40 symbolic links in one path and takes no path or link target of PATH_MAX (4096)
// bytes or more: a link it could not make must not count as made.
constexpr int MaxLinkHops = 40;
constexpr int PathMax = 4096;
// Following paths through links may cost a fixed amount plus so much per byte of the archive file, so that the
// check stays linear in the archive's size however its links chain (honest archives need a small part of it).
constexpr qint64 BaseWork = 1 << 20;
constexpr qint64 WorkPerByte = 4;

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

// A number field, or -1 where GNU tar would read it otherwise or not at all: octal digits after optional spaces,
// followed by spaces and NULs only; a field of NULs alone is 0; with base256, also a positive base-256 number.
qint64 number(const char *block, int offset, int length, bool base256)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(block + offset);
    if (base256 && bytes[0] == 0x80) {
        qint64 value = 0;
        for (int i = 1; i < length; ++i) {
            if (value >> 55)
                return -1;
            value = (value << 8) | bytes[i];
        }
        return value;
    }
    if (std::all_of(bytes, bytes + length, [](unsigned char c) { return c == 0; }))
        return 0;
    int i = 0;
    while (i < length && bytes[i] == ' ')
        ++i;
    const int digits = i;
    qint64 value = 0;
    for (; i < length && bytes[i] >= '0' && bytes[i] <= '7'; ++i) {
        if (value >> 60)
            return -1;
        value = value * 8 + (bytes[i] - '0');
    }
    if (i == digits) // blanks alone: tar skips the header
        return -1;
    for (; i < length; ++i) {
        if (bytes[i] != ' ' && bytes[i] != 0)
            return -1;
    }
    return value;
}

bool checksumMatches(const char *block)
{
    // tar reads the checksum in octal only.
    const qint64 stored = number(block, 148, 8, false);
    qint64 unsignedSum = 0;
    qint64 signedSum = 0;
    for (int i = 0; i < BlockSize; ++i) {
        const bool inField = i >= 148 && i < 156;
        unsignedSum += inField ? ' ' : static_cast<unsigned char>(block[i]);
        signedSum += inField ? ' ' : static_cast<signed char>(block[i]);
    }
    return stored >= 0 && (stored == unsignedSum || stored == signedSum);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The "length keyword=value\n" records of a pax header read as GNU tar reads them: blanks may stand before the
// length and between it and the keyword. False for a record tar would read otherwise or stop at.
bool parsePax(const QByteArray &data, QHash<QByteArray, QByteArray> *records)
{
    int pos = 0;
    while (pos < data.size()) {
        int at = pos;
        while (at < data.size() && isBlank(data.at(at)))
            ++at;
        const int digits = at;
        qint64 length = 0;
        for (; at < data.size() && data.at(at) >= '0' && data.at(at) <= '9'; ++at) {
            length = length * 10 + (data.at(at) - '0');
            if (length > data.size())
                return false;
        }
        // A record must end inside the header.
        if (at == digits || length > data.size() - pos)
            return false;
        const int end = pos + int(length);
        const int afterDigits = at;
        while (at < data.size() && isBlank(data.at(at)))
            ++at;
        const int equals = data.indexOf('=', at);
        if (at == afterDigits || equals < 0 || equals >= end || data.at(end - 1) != '\n')
            return false;
        const QByteArray keyword = data.mid(at, equals - at);
        if (keyword.contains('\0'))
            return false;
        records->insert(keyword, data.mid(equals + 1, end - equals - 2));
        pos = end;
    }
    return true;
}

// A decimal number as tar takes it from a pax record; -1 for anything else.
qint64 paxNumber(const QByteArray &value)
{
    if (value.isEmpty() || value.size() > 18
        || !std::all_of(value.cbegin(), value.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return value.toLongLong();
}

// The unpack folder as the entries so far have made it: every place an entry named, which of them are folders,
// and the symbolic links with their targets. Paths are followed part by part as the system follows them, within
// a bound on the work.
class Tree
{
public:
    static constexpr int Root = 0;

    // Where a walk stands: the made places from the root on, then the parts below the last of them that nothing
    // has made yet (those are neither folders nor links).
    struct Place
    {
        QVector<int> nodes { Root };
        QVector<QByteArray> unmade;

        void up()
        {
            if (unmade.isEmpty())
                nodes.removeLast();
            else
                unmade.removeLast();
        }
    };

    explicit Tree(qint64 allowedWork)
        : m_allowedWork(allowedWork)
    {
        m_nodes.append(Node());
    }

    bool isLink(int node) const { return m_nodes.at(node).link; }
    bool isFolder(int node) const { return m_nodes.at(node).folder; }
    const QByteArray &target(int node) const { return m_nodes.at(node).target; }
    const QVector<int> &links() const { return m_links; }
    bool outOfWork() const { return m_work > m_allowedWork; }

    // The place itself, -1 when nothing has made it.
    static int nodeOf(const Place &place) { return place.unmade.isEmpty() ? place.nodes.last() : -1; }

    // The folder a node stands in.
    Place parentOf(int node) const
    {
        Place place;
        place.nodes.clear();
        for (int at = m_nodes.at(node).parent; at >= 0; at = m_nodes.at(at).parent)
            place.nodes.prepend(at);
        return place;
    }

    // Follows path from place: ".." steps up, the links met are replaced by their targets (the last part only when
    // followLast). False when the walk leaves the folder, takes too many links or too much work. The unmade parts
    // of the result may point into path, which must live as long as they are used.
    bool follow(Place &place, const QByteArray &path, bool followLast)
    {
        // What is left to follow: the path given, then the rest of each link target entered, the last one first.
        struct Pending
        {
            QByteArray path;
            int pos;
        };
        QVector<Pending> rest { { path, 0 } };
        const auto restIsEmpty = [&rest] {
            while (!rest.isEmpty() && rest.last().pos > rest.last().path.size())
                rest.removeLast();
            return rest.isEmpty();
        };
        int hops = 0;
        while (!restIsEmpty()) {
            Pending &pending = rest.last();
            int end = pending.path.indexOf('/', pending.pos);
            if (end < 0)
                end = pending.path.size();
            const QByteArray part = QByteArray::fromRawData(pending.path.constData() + pending.pos, end - pending.pos);
            pending.pos = end + 1;
            m_work += 1 + part.size() / 16;
            if (outOfWork())
                return false;
            if (part.isEmpty() || part == ".")
                continue;
            if (part == "..") {
                if (place.nodes.size() == 1 && place.unmade.isEmpty())
                    return false;
                place.up();
                continue;
            }
            const int node = place.unmade.isEmpty() ? m_children.value({ place.nodes.last(), part }, -1) : -1;
            if (node < 0) {
                place.unmade.append(part);
                continue;
            }
            if (!isLink(node) || (!followLast && restIsEmpty())) {
                place.nodes.append(node);
                continue;
            }
            if (++hops > MaxLinkHops || target(node).startsWith('/'))
                return false;
            rest.append({ target(node), 0 });
        }
        return true;
    }

    // Makes the places of a walk that nothing made yet; all but the last are folders from now on. Returns the last.
    int make(const Place &place)
    {
        QVector<int> path = place.nodes;
        for (const QByteArray &part : place.unmade) {
            const Key key { path.last(), QByteArray(part.constData(), part.size()) };
            int node = m_children.value(key, -1);
            if (node < 0) {
                node = m_nodes.size();
                m_nodes.append(Node { path.last() });
                m_children.insert(key, node);
            }
            path.append(node);
        }
        for (int i = 0; i + 1 < path.size(); ++i)
            m_nodes[path.at(i)].folder = true;
        return path.last();
    }

    void makeFolder(int node) { m_nodes[node].folder = true; }

    void makeLink(int node, const QByteArray &target)
    {
        m_nodes[node].link = true;
        m_nodes[node].target = target;
        m_links.append(node);
    }

private:
    struct Node
    {
        int parent = -1;
        bool folder = false;
        bool link = false;
        QByteArray target;
    };
    struct Key
    {
        int parent;
        QByteArray name;
        bool operator==(const Key &other) const { return parent == other.parent && name == other.name; }
    };
    friend uint qHash(const Key &key, uint seed) { return qHash(key.name, seed) ^ uint(key.parent) * 0x9e3779b1u; }

    QVector<Node> m_nodes;
    QHash<Key, int> m_children;
    QVector<int> m_links;
    qint64 m_work = 0;
    qint64 m_allowedWork;
};

bool report(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
    return false;
}

bool hasParentPart(const QByteArray &path)
{
    return path == ".." || path.startsWith("../") || path.endsWith("/..") || path.contains("/../");
}

} // namespace

bool TarArchiveCheck::entriesStayInside(const QString &archivePath, QString *problem)
{
    GzipReader reader(archivePath);
    Tree tree(BaseWork + WorkPerByte * QFileInfo(archivePath).size());
    QByteArray longName;
    QByteArray longLink;
    bool hasLongName = false;
    bool hasLongLink = false;
    QHash<QByteArray, QByteArray> pax;
    char block[BlockSize];
    const auto outside = [&](const QString &what) {
        return report(problem, tree.outOfWork() ? QStringLiteral("links too costly to follow") : what);
    };

    for (;;) {
        if (!reader.readExactly(block, BlockSize))
            return report(problem, QStringLiteral("unreadable or truncated archive"));
        if (std::all_of(block, block + BlockSize, [](char c) { return c == 0; }))
            break; // end of archive: unpacking stops here as well, even when more follows
        if (!checksumMatches(block))
            return report(problem, QStringLiteral("damaged header"));
        const char type = block[156];
        const bool meta = type == 'L' || type == 'K' || type == 'x' || type == 'g';
        // tar skips a header whose size it cannot read, pax size or not.
        qint64 size = number(block, 124, 12, true);
        if (size >= 0 && !meta && pax.contains("size"))
            size = paxNumber(pax.value("size"));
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
                (type == 'L' ? hasLongName : hasLongLink) = true;
                continue;
            }
            QHash<QByteArray, QByteArray> records;
            if (!parsePax(data, &records))
                return report(problem, QStringLiteral("damaged pax header"));
            for (auto it = records.cbegin(); it != records.cend(); ++it) {
                // Sparse files, dump folders and volume records change how tar reads the entry or the archive.
                if (it.key().startsWith("GNU."))
                    return report(problem, QStringLiteral("pax record %1").arg(QString::fromLatin1(it.key())));
                if (it.key() == "path" || it.key() == "linkpath" || it.key() == "size") {
                    if (type == 'g')
                        return report(problem, QStringLiteral("global pax %1").arg(QString::fromLatin1(it.key())));
                    if (it.value().contains('\0') || (it.key() == "size" && paxNumber(it.value()) < 0))
                        return report(problem, QStringLiteral("damaged pax %1").arg(QString::fromLatin1(it.key())));
                }
            }
            if (type == 'x')
                pax = records;
            continue;
        }

        QByteArray name = field(block, 0, 100);
        if (std::memcmp(block + 257, "ustar\0", 6) == 0) {
            const QByteArray prefix = field(block, 345, 155);
            if (!prefix.isEmpty())
                name = prefix + '/' + name;
        }
        if (hasLongName)
            name = longName;
        if (pax.contains("path"))
            name = pax.value("path");
        QByteArray target = field(block, 157, 100);
        if (hasLongLink)
            target = longLink;
        if (pax.contains("linkpath"))
            target = pax.value("linkpath");
        hasLongName = hasLongLink = false;
        pax.clear();

        const QString shown = QString::fromLatin1(name);
        switch (type) {
        case '0':
        case '\0':
        case '7':
        case '5':
        case '1':
        case '2':
            break;
        case '3':
        case '4':
            return report(problem, QStringLiteral("device node %1").arg(shown));
        default:
            return report(problem, QStringLiteral("special entry %1").arg(shown));
        }
        const bool isFolder = type == '5';
        const bool isLink = type == '1' || type == '2';
        if ((isFolder || isLink) && size != 0)
            return report(problem, QStringLiteral("entry %1 carries data").arg(shown));
        // tar drops the slashes a name ends in; a file so named becomes a folder, whose data tar reads as entries.
        bool trailingSlash = false;
        while (name.size() > 1 && name.endsWith('/')) {
            name.chop(1);
            trailingSlash = true;
        }
        if (!isFolder && trailingSlash)
            return report(problem, QStringLiteral("entry %1 is unpacked as a folder").arg(shown));
        if (name.isEmpty() || name.startsWith('/') || hasParentPart(name))
            return report(problem, QStringLiteral("entry %1 leaves the folder").arg(shown));
        // Only a folder may name the unpack folder itself; a name ending in "." names no new file.
        if ((name == "." || name.endsWith("/.")) && !(isFolder && name == "."))
            return report(problem, QStringLiteral("entry %1 names no file").arg(shown));
        if (name.size() >= PathMax || (isLink && target.size() >= PathMax))
            return report(problem, QStringLiteral("entry %1 is too long for the system").arg(shown));

        // The folders on the way must stay inside as they are at this point of the unpacking.
        Tree::Place place;
        if (!tree.follow(place, name, false))
            return outside(QStringLiteral("entry %1 is written through a link").arg(shown));
        const int node = tree.make(place);
        // tar makes no link over a folder that holds entries, and sets the rights of a folder through a link; over a
        // link it may make a new file whose number the link's placeholder had, which then becomes the link.
        if (tree.isLink(node))
            return report(problem, QStringLiteral("entry %1 replaces a link").arg(shown));
        if (isLink && tree.isFolder(node))
            return report(problem, QStringLiteral("link %1 replaces a folder").arg(shown));
        if (isFolder)
            tree.makeFolder(node);
        QByteArray linkTarget; // of the symbolic link this entry makes
        if (type == '1') {
            Tree::Place linked;
            if (target.isEmpty() || target.startsWith('/') || hasParentPart(target)
                || !tree.follow(linked, target, false))
                return outside(QStringLiteral("hard link %1 leads outside").arg(shown));
            const int targetNode = Tree::nodeOf(linked);
            if (targetNode >= 0 && tree.isFolder(targetNode))
                return report(problem, QStringLiteral("hard link %1 names a folder").arg(shown));
            // A hard link to a symbolic link is that link again, read from where the new name stands.
            if (targetNode >= 0 && tree.isLink(targetNode))
                linkTarget = tree.target(targetNode);
        } else if (type == '2') {
            if (target.isEmpty() || target.startsWith('/'))
                return report(problem, QStringLiteral("link %1 leads outside").arg(shown));
            linkTarget = target;
        }
        if (!linkTarget.isNull()) {
            Tree::Place from = tree.parentOf(node);
            if (!tree.follow(from, linkTarget, true))
                return outside(QStringLiteral("link %1 leads outside").arg(shown));
            tree.makeLink(node, linkTarget);
        }
        if (!reader.skip(padded))
            return report(problem, QStringLiteral("truncated archive"));
    }

    // A link may only lead outside through a link made after it: check them all again as they finally stand.
    for (const int node : tree.links()) {
        Tree::Place from = tree.parentOf(node);
        if (!tree.follow(from, tree.target(node), true))
            return outside(QStringLiteral("a link leads outside"));
    }
    return true;
}
