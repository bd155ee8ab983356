#include "tararchive.h"

#include "plannedtree.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system takes no path or link target of PATH_MAX bytes (its NUL counted), no name part longer than NAME_MAX and
// no file past what its offsets reach: an entry it could not name or write whole must not pass.
constexpr int PathMax = 4096;
constexpr int NameMax = 255;
constexpr la_int64_t FileSizeMax = std::numeric_limits<off_t>::max();
constexpr size_t ReadBlockSize = 64 * 1024;
// The folder handles the writer keeps open at once, the deepest ones of its way.
constexpr size_t OpenFolders = 64;

using Archive = std::unique_ptr<archive, int (*)(archive *)>;
using Kind = PlannedTree::Kind;
using Node = PlannedTree::Node;

QString quoted(const QByteArray &name)
{
    return QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"');
}

bool fail(QString *problem, const QString &why)
{
    *problem = why;
    return false;
}

// The reason an entry is refused, naming it.
bool refuse(QString *problem, const QByteArray &name, const QString &why)
{
    return fail(problem, quoted(name) + QStringLiteral(": ") + why);
}

// An entry as read and judged.
struct Judged
{
    QByteArray name;
    QByteArray link; // the symbolic or hard link target as read
    Kind kind = Kind::None; // a hard link makes a file
    bool hardLink = false;
    bool write = false; // false: nothing to do (the folder itself, a hard link to itself)
    Node node = PlannedTree::NoNode; // what it writes
};

// What the second pass must meet again at an entry that writes, in little room whatever the length of the names: the
// first half of a SHA-256.
using Digest = std::array<char, 16>;

Digest digestOf(const Judged &entry)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(entry.name);
    hash.addData("", 1); // a name holds no NUL
    hash.addData(entry.link);
    const char kind[2] = { char(entry.kind), char(entry.hardLink) };
    hash.addData(kind, 2);
    const QByteArray result = hash.result();
    Digest digest;
    std::memcpy(digest.data(), result.constData(), digest.size());
    return digest;
}

// What a folder entry gets once nothing more goes into it: its time, and its rights when the unpack made it.
struct Fixup
{
    Node node;
    quint16 mode = 0; // as made, umask applied
    bool made = false;
    bool applied = false;
    bool timeSet = false;
    qint64 seconds = 0;
    long nanoseconds = 0;
};

enum class NameFault { None, Absolute, Parent, PartTooLong };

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

bool isDot(const char *part, int length)
{
    return length == 1 && part[0] == '.';
}

bool isDotDot(const char *part, int length)
{
    return length == 2 && part[0] == '.' && part[1] == '.';
}

// The relative name without empty and "." parts, its parts joined by single slashes, and how many there are.
NameFault normalise(const QByteArray &name, QByteArray *relative, int *parts)
{
    relative->clear();
    *parts = 0;
    if (name.startsWith('/'))
        return NameFault::Absolute;
    NameFault fault = NameFault::None;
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

// What the entry makes, with its link target; false with the reason for any other kind of entry.
bool readKind(archive_entry *entry, Judged *judged, QString *why)
{
    const char *hard = archive_entry_hardlink(entry);
    const char *symbolic = archive_entry_symlink(entry);
    const mode_t type = archive_entry_filetype(entry);
    if (hard) {
        judged->kind = Kind::File;
        judged->hardLink = true;
        judged->link = hard;
        return !symbolic || fail(why, QStringLiteral("both a hard and a symbolic link"));
    }
    if (type == AE_IFLNK) {
        judged->kind = Kind::Link;
        judged->link = symbolic ? QByteArray(symbolic) : QByteArray();
        return true;
    }
    if (symbolic)
        return fail(why, QStringLiteral("a link target on no link"));
    switch (type) {
    case AE_IFREG:
        judged->kind = Kind::File;
        return true;
    case AE_IFDIR:
        judged->kind = Kind::Folder;
        return true;
    case AE_IFCHR:
        return fail(why, QStringLiteral("a character device"));
    case AE_IFBLK:
        return fail(why, QStringLiteral("a block device"));
    case AE_IFIFO:
        return fail(why, QStringLiteral("a FIFO"));
    case AE_IFSOCK:
        return fail(why, QStringLiteral("a socket"));
    default:
        return fail(why, QStringLiteral("an entry of unknown kind"));
    }
}

// Why a symbolic link lying depth folders deep with this target could lead outside the folder or not be made;
// null when it cannot. Its ".." steps come first and climb at most to the folder; every link an update archive made
// that its names pass was judged alike, so no chain of such links leads outside either.
const char *linkTargetFault(const QByteArray &target, int depth)
{
    if (target.isEmpty())
        return "is empty";
    if (target.size() >= PathMax)
        return "is too long for the system";
    if (target.startsWith('/'))
        return "is absolute";
    bool named = false;
    int climbs = 0;
    const char *fault = nullptr;
    forEachPart(target, [&](const char *part, int length) {
        if (length == 0 || isDot(part, length))
            return true;
        if (!isDotDot(part, length))
            named = true;
        else if (named)
            fault = "holds \"..\" after a name";
        else if (++climbs > depth)
            fault = "climbs above the folder";
        return !fault;
    });
    return fault;
}

// Whether an entry of this kind may take the place of what stands at its name: a folder merges into a folder, a file
// or a link replaces a file or a link; nothing else replaces anything.
bool replaces(Kind kind, Kind existing)
{
    switch (existing) {
    case Kind::None:
        return true;
    case Kind::Folder:
        return kind == Kind::Folder;
    case Kind::File:
    case Kind::Link:
        return kind == Kind::File || kind == Kind::Link;
    case Kind::Other:
        break;
    }
    return false;
}

// Judges the entries against a planned tree and enters what each writes there, so that a deep name costs time linear in
// its length and each later entry (or archive) sees it. The folder of the last entry is kept: archives list a folder's
// entries one after another.
class Judge
{
public:
    // folder: the node of the folder the archive is unpacked into; path: its canonical path (empty for "/" and for an
    // archive judged alone).
    Judge(PlannedTree &tree, Node folder, const QByteArray &path)
        : m_tree(tree)
        , m_folder(folder)
        , m_path(path)
    {
        tree.beginArchive();
    }

    bool judge(archive_entry *entry, Judged *judged, QString *problem);

private:
    // The node of relative.left(length) in parent; NoNode, with the reason naming the entry, when the tree cannot
    // take it.
    Node child(Node parent, const QByteArray &relative, int length, const QByteArray &name, QString *problem);
    // The folder holding relative, every folder on the way judged; NoNode (with the reason) when one is no folder.
    Node folderOf(const QByteArray &relative, const QByteArray &name, QString *problem);
    Node find(const QByteArray &relative) const;

    PlannedTree &m_tree;
    Node m_folder;
    QByteArray m_path;
    Node m_lastFolder = PlannedTree::NoNode;
    QByteArray m_lastFolderPath;
};

Node Judge::child(Node parent, const QByteArray &relative, int length, const QByteArray &name, QString *problem)
{
    const int start = relative.lastIndexOf('/', length - 1) + 1;
    const Node node = m_tree.child(parent, relative.constData() + start, length - start, problem);
    if (node == PlannedTree::NoNode)
        refuse(problem, name, *problem);
    return node;
}

Node Judge::folderOf(const QByteArray &relative, const QByteArray &name, QString *problem)
{
    const int slash = relative.lastIndexOf('/');
    if (slash < 0)
        return m_folder;
    if (m_lastFolder != PlannedTree::NoNode && m_lastFolderPath.size() == slash
        && std::memcmp(m_lastFolderPath.constData(), relative.constData(), size_t(slash)) == 0)
        return m_lastFolder;
    Node node = m_folder;
    for (int end = relative.indexOf('/'); end > 0 && end <= slash; end = relative.indexOf('/', end + 1)) {
        node = child(node, relative, end, name, problem);
        if (node == PlannedTree::NoNode)
            return node;
        const Kind existing = m_tree.kind(node);
        if (existing == Kind::None) {
            m_tree.setKind(node, Kind::Folder); // the writer makes it
        } else if (existing != Kind::Folder) {
            refuse(problem, name,
                QStringLiteral("lies below the %1 %2")
                    .arg(PlannedTree::kindName(existing), quoted(relative.left(end))));
            return PlannedTree::NoNode;
        }
    }
    // A folder stays one: nothing of another kind may replace it.
    m_lastFolder = node;
    m_lastFolderPath = relative.left(slash);
    return node;
}

Node Judge::find(const QByteArray &relative) const
{
    Node node = m_folder;
    if (relative.isEmpty())
        return node;
    forEachPart(relative, [&](const char *part, int length) {
        node = m_tree.find(node, part, length);
        return node != PlannedTree::NoNode;
    });
    return node;
}

bool Judge::judge(archive_entry *entry, Judged *judged, QString *problem)
{
    const char *rawName = archive_entry_pathname(entry);
    if (!rawName)
        return fail(problem, QStringLiteral("an entry without a readable name"));
    judged->name = rawName;
    const QByteArray &name = judged->name;
    QString why;
    if (!readKind(entry, judged, &why))
        return refuse(problem, name, why);
    if (judged->kind == Kind::File && !judged->hardLink && archive_entry_size(entry) > FileSizeMax)
        return refuse(problem, name, QStringLiteral("too big a file for the system"));
    QByteArray relative;
    int parts = 0;
    switch (normalise(judged->name, &relative, &parts)) {
    case NameFault::Absolute:
        return refuse(problem, name, QStringLiteral("an absolute name"));
    case NameFault::Parent:
        return refuse(problem, name, QStringLiteral("a \"..\" part"));
    case NameFault::PartTooLong:
        return refuse(problem, name, QStringLiteral("too long a name part for the system"));
    case NameFault::None:
        break;
    }
    if (m_path.size() + 1 + relative.size() >= PathMax)
        return refuse(problem, name, QStringLiteral("too long a name for the system"));

    if (judged->hardLink) {
        QByteArray target;
        int targetParts = 0;
        const NameFault fault = normalise(judged->link, &target, &targetParts);
        if (fault == NameFault::Absolute || fault == NameFault::Parent)
            return refuse(problem, name, QStringLiteral("a hard link leading outside, to ") + quoted(judged->link));
        // GNU tar stores a name it was given twice as a hard link to itself the second time.
        if (fault == NameFault::None && target == relative)
            return true;
        const Node node = fault == NameFault::None ? find(target) : PlannedTree::NoNode;
        if (node == PlannedTree::NoNode || m_tree.kind(node) != Kind::File || !m_tree.isOwnFile(node))
            return refuse(problem, name,
                QStringLiteral("a hard link to %1, which is no earlier file of the archive").arg(quoted(judged->link)));
    } else if (judged->kind == Kind::Link) {
        if (const char *fault = linkTargetFault(judged->link, parts - 1))
            return refuse(problem, name, QStringLiteral("the link target %1 %2").arg(quoted(judged->link), fault));
    }
    if (parts == 0) {
        // "./": the folder itself, whose rights and time the unpack leaves alone.
        return judged->kind == Kind::Folder || refuse(problem, name, QStringLiteral("names the folder itself"));
    }

    const Node folder = folderOf(relative, name, problem);
    const Node node = folder != PlannedTree::NoNode ? child(folder, relative, relative.size(), name, problem) : folder;
    if (node == PlannedTree::NoNode)
        return false;
    const Kind existing = m_tree.kind(node);
    if (!replaces(judged->kind, existing))
        return refuse(problem, name,
            QStringLiteral("a %1 would replace a %2")
                .arg(PlannedTree::kindName(judged->kind), PlannedTree::kindName(existing)));
    m_tree.setKind(node, judged->kind);
    m_tree.setOwnFile(node, judged->kind == Kind::File);
    judged->node = node;
    judged->write = true;
    return true;
}

QString errorOf(archive *a)
{
    const char *message = a ? archive_error_string(a) : nullptr;
    return message ? QString::fromLocal8Bit(message) : QStringLiteral("unknown error");
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

Archive openReader(const QString &path, QString *problem)
{
    Archive reader(archive_read_new(), archive_read_free);
    // Warnings: gzip may be read through the gzip program.
    if (!reader || archive_read_support_filter_gzip(reader.get()) < ARCHIVE_WARN
        || archive_read_support_format_tar(reader.get()) != ARCHIVE_OK
        || archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), ReadBlockSize) != ARCHIVE_OK) {
        fail(problem, QStringLiteral("cannot read the archive: ") + errorOf(reader.get()));
        return Archive(nullptr, archive_read_free);
    }
    return reader;
}

// The next header; false (with the reason) for a damaged archive. A warning leaves the entry as libarchive would
// write it (a name it cannot convert to the locale's characters keeps its bytes): that entry is what is judged.
bool nextHeader(archive *reader, archive_entry **entry, const QByteArray &previous, bool *end, QString *problem)
{
    const int status = archive_read_next_header(reader, entry);
    *end = status == ARCHIVE_EOF;
    if (*end || status == ARCHIVE_OK || status == ARCHIVE_WARN)
        return true;
    const QString where
        = previous.isNull() ? QStringLiteral("at its start") : QStringLiteral("after ") + quoted(previous);
    return fail(problem, QStringLiteral("damaged archive %1: %2").arg(where, errorOf(reader)));
}

// Hands take(block, length, offset) the data of a regular file block by block, as libarchive gives it (the regions of
// a sparse file at their offsets); each block must begin after the one before and end within the file's declared
// size, else a sparse map that does not fit its entry is refused. False, with the reason, on the first fault.
template <typename Take> bool forEachBlock(archive *reader, la_int64_t size, QString *why, Take take)
{
    la_int64_t end = 0;
    for (;;) {
        const void *block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &length, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK)
            return fail(why, QStringLiteral("damaged archive: ") + errorOf(reader));
        if (offset < end)
            return fail(why, QStringLiteral("sparse regions out of order or overlapping"));
        if (offset > size || la_int64_t(length) > size - offset)
            return fail(why, QStringLiteral("a sparse region past the end of the file"));
        end = offset + la_int64_t(length);
        if (!take(block, length, offset))
            return false;
    }
}

// The first pass: every header judged, and every file's data read through as the writer will read it. For an unpack,
// records receives what each entry that writes must be in the second pass, and fixups what each folder entry gets at
// the end, sorted by node (the last entry of a folder wins); both count against the tree's budget.
bool judgeAll(const QString &path, Judge &judge, PlannedTree &tree, std::vector<Digest> *records,
    std::vector<Fixup> *fixups, QString *problem)
{
    const Archive reader = openReader(path, problem);
    if (!reader)
        return false;
    QByteArray previous;
    for (;;) {
        archive_entry *entry = nullptr;
        bool end = false;
        if (!nextHeader(reader.get(), &entry, previous, &end, problem))
            return false;
        if (end)
            break;
        Judged one;
        if (!judge.judge(entry, &one, problem))
            return false;
        previous = one.name;
        QString why;
        if (one.kind == Kind::File && !one.hardLink
            && !forEachBlock(
                reader.get(), archive_entry_size(entry), &why, [](const void *, size_t, la_int64_t) { return true; }))
            return refuse(problem, one.name, why);
        if (!records || !one.write)
            continue;
        if (!tree.roomForOne(*records, &why))
            return refuse(problem, one.name, why);
        records->push_back(digestOf(one));
        if (one.kind != Kind::Folder)
            continue;
        if (!tree.roomForOne(*fixups, &why))
            return refuse(problem, one.name, why);
        Fixup fixup;
        fixup.node = one.node;
        fixup.timeSet = archive_entry_mtime_is_set(entry);
        fixup.seconds = archive_entry_mtime(entry);
        fixup.nanoseconds = archive_entry_mtime_nsec(entry);
        fixups->push_back(fixup);
    }
    if (fixups) {
        std::stable_sort(
            fixups->begin(), fixups->end(), [](const Fixup &a, const Fixup &b) { return a.node < b.node; });
        const auto last = std::unique(
            fixups->rbegin(), fixups->rend(), [](const Fixup &a, const Fixup &b) { return a.node == b.node; });
        fixups->erase(fixups->begin(), last.base());
    }
    return true;
}

// The entry as read, without judging it; false for an entry the first pass could not have passed.
bool readEntry(archive_entry *entry, Judged *read)
{
    const char *name = archive_entry_pathname(entry);
    QString why;
    if (!name || !readKind(entry, read, &why))
        return false;
    read->name = name;
    return true;
}

// Whether the entry writes nothing: the folder itself, or a hard link to itself.
bool writesNothing(const Judged &read)
{
    QByteArray relative;
    QByteArray target;
    int parts = 0;
    if (normalise(read.name, &relative, &parts) != NameFault::None || parts == 0)
        return true;
    return read.hardLink && normalise(read.link, &target, &parts) == NameFault::None && target == relative;
}

// What a file gets as its times: now as its access time (as libarchive gave it), the archive's modification time.
using Times = std::array<struct timespec, 2>;

Times timesOf(qint64 seconds, long nanoseconds)
{
    Times times = {};
    times[0].tv_nsec = UTIME_NOW;
    times[1].tv_sec = time_t(seconds);
    times[1].tv_nsec = nanoseconds;
    return times;
}

Times timesOf(archive_entry *entry)
{
    return timesOf(archive_entry_mtime(entry), archive_entry_mtime_nsec(entry));
}

// Opens the folder part in folder without following a link; -1 with errno otherwise.
int openFolder(int folder, const char *part)
{
    return ::openat(folder, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Makes what make() makes at part in folder, where a file or a link already standing there is removed first (as GNU
// tar does: what comes after sees the new one); make() fails with EEXIST when the name is taken.
template <typename Make> int replacing(int folder, const char *part, Make make)
{
    int result = make();
    if (result < 0 && errno == EEXIST) {
        if (::unlinkat(folder, part, 0) != 0 && errno != ENOENT)
            return -1;
        result = make();
    }
    return result;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes the entries judged, each relative to a handle of the folder it goes into. The folders on the way from the
// target folder down to the current one are held as a stack of handles (archives list a folder's entries together),
// each one opened from the one above without following a link: a folder swapped for a link at any moment makes the
// unpack fail instead of writing through it. Each folder left, and the target folder at the end, must still be what its
// name leads to. Only the deepest few handles stay open; a folder whose handle was closed is opened again from the
// target folder down, each step checked. Folder entries get their time, and their rights when the unpack made them,
// when they are left (again when entered again), so that a folder without write rights takes its own entries.
class Writer
{
public:
    Writer(const PlannedTree &tree, Node folder, const QByteArray &path, std::vector<Fixup> &fixups)
        : m_tree(tree)
        , m_folderNode(folder)
        , m_path(path)
        , m_fixups(fixups)
    {
    }
    ~Writer()
    {
        for (const Level &level : m_levels) {
            if (level.fd >= 0)
                ::close(level.fd);
        }
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Opens the target folder from "/", part by part, without following links.
    bool open(QString *why);
    // Writes the entry; false with the reason.
    bool write(archive *reader, archive_entry *entry, const Judged &read, QString *why);
    // Leaves every folder and checks that the target folder's path still leads to the folder written into.
    bool finish(QString *why);

private:
    struct Level
    {
        QByteArray part; // its name in the folder above; empty for the target folder
        int fd; // -1 while closed
        struct stat info;
        Node node; // NoNode when no folder entry needs it
        Fixup *fixup;
    };

    // The target folder's handle, opened again from "/"; -1 with errno when a part is no folder.
    int openTarget() const;
    // The levels shared by the held folders and the folder relative.left(end); m_wanted gets the folder's parts.
    size_t shared(const QByteArray &relative, int end);
    // Leaves the held folders down to the folder of relative.left(end) (end 0: the target folder) and enters it.
    bool reach(const QByteArray &relative, int end, QString *why);
    // Opens the held folder's subfolder part (made when missing) and holds it.
    bool enter(const QByteArray &part, QString *why);
    bool hold(const QByteArray &part, int fd, QString *why);
    // Leaves the held folders but the first keep ones.
    bool leave(size_t keep, QString *why);
    // Whether level's name in the folder held at fd still leads to it.
    bool check(int fd, size_t level, QString *why) const;
    // Gives a folder left (held at fd) what its folder entry asked for.
    bool fixUp(size_t level, int fd, QString *why) const;
    QByteArray pathOf(size_t level) const;
    QByteArray targetPath() const { return m_path.isEmpty() ? QByteArray("/") : m_path; }
    // The name of part in the folder held last.
    QByteArray pathBelow(const QByteArray &part) const;
    Fixup *fixupOf(Node node) const;
    // A new handle of the folder relative.left(end); -1 (with the reason) otherwise.
    int folderHandle(const QByteArray &relative, int end, QString *why);

    bool makeFolder(const QByteArray &part, archive_entry *entry, QString *why);
    bool makeFile(archive *reader, archive_entry *entry, const QByteArray &part, QString *why);
    bool makeLink(const QByteArray &part, archive_entry *entry, const Judged &read, QString *why);
    bool makeHardLink(const QByteArray &part, const Judged &read, QString *why);

    const PlannedTree &m_tree;
    Node m_folderNode;
    QByteArray m_path;
    std::vector<Fixup> &m_fixups;
    std::vector<Level> m_levels; // [0]: the target folder, always open
    size_t m_firstOpen = 1; // the levels from here on are open
    std::vector<std::pair<int, int>> m_wanted; // the parts (start, length) of the folder reach() goes to
};

int Writer::openTarget() const
{
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    forEachPart(m_path, [&](const char *part, int length) {
        if (length == 0 || fd < 0)
            return fd >= 0;
        const int next = openFolder(fd, QByteArray(part, length).constData());
        const int error = errno;
        ::close(fd);
        fd = next;
        errno = error;
        return fd >= 0;
    });
    return fd;
}

bool Writer::open(QString *why)
{
    Level target = { QByteArray(), openTarget(), {}, m_folderNode, nullptr };
    if (target.fd < 0 || ::fstat(target.fd, &target.info) != 0) {
        const QString error = systemError();
        if (target.fd >= 0)
            ::close(target.fd);
        return fail(why, QStringLiteral("cannot open the folder %1: %2").arg(quoted(targetPath()), error));
    }
    m_levels.push_back(target);
    return true;
}

bool Writer::finish(QString *why)
{
    if (!leave(1, why))
        return false;
    struct stat info = {};
    const int fd = openTarget();
    const bool same = fd >= 0 && ::fstat(fd, &info) == 0 && sameFile(info, m_levels[0].info);
    if (fd >= 0)
        ::close(fd);
    return same || fail(why, QStringLiteral("the folder %1 changed while it was unpacked").arg(quoted(targetPath())));
}

QByteArray Writer::pathOf(size_t level) const
{
    QByteArray path;
    for (size_t i = 1; i <= level; ++i) {
        if (i > 1)
            path += '/';
        path += m_levels[i].part;
    }
    return path;
}

QByteArray Writer::pathBelow(const QByteArray &part) const
{
    return m_levels.size() > 1 ? pathOf(m_levels.size() - 1) + '/' + part : part;
}

Fixup *Writer::fixupOf(Node node) const
{
    const auto it = std::lower_bound(
        m_fixups.begin(), m_fixups.end(), node, [](const Fixup &fixup, Node n) { return fixup.node < n; });
    return it != m_fixups.end() && it->node == node ? &*it : nullptr;
}

size_t Writer::shared(const QByteArray &relative, int end)
{
    m_wanted.clear();
    if (end > 0) {
        const char *start = relative.constData();
        forEachPart(QByteArray::fromRawData(start, end), [&](const char *part, int length) {
            m_wanted.emplace_back(int(part - start), length);
            return true;
        });
    }
    size_t levels = 1;
    while (levels < m_levels.size() && levels - 1 < m_wanted.size()) {
        const QByteArray &held = m_levels[levels].part;
        const auto &part = m_wanted[levels - 1];
        if (held.size() != part.second
            || std::memcmp(held.constData(), relative.constData() + part.first, size_t(part.second)) != 0)
            break;
        ++levels;
    }
    return levels;
}

bool Writer::reach(const QByteArray &relative, int end, QString *why)
{
    const size_t levels = shared(relative, end);
    if (!leave(levels, why))
        return false;
    for (size_t i = levels - 1; i < m_wanted.size(); ++i) {
        if (!enter(QByteArray(relative.constData() + m_wanted[i].first, m_wanted[i].second), why))
            return false;
    }
    return true;
}

bool Writer::enter(const QByteArray &part, QString *why)
{
    const int above = m_levels.back().fd;
    int fd = openFolder(above, part.constData());
    if (fd < 0 && errno == ENOENT) {
        // Made for the entries below it: 0777 with the umask, as GNU tar and libarchive make them.
        if (::mkdirat(above, part.constData(), 0777) != 0 && errno != EEXIST)
            return fail(
                why, QStringLiteral("cannot make the folder %1: %2").arg(quoted(pathBelow(part)), systemError()));
        fd = openFolder(above, part.constData());
    }
    return hold(part, fd, why);
}

bool Writer::hold(const QByteArray &part, int fd, QString *why)
{
    if (fd < 0) {
        const QString error = systemError();
        if (errno == ELOOP || errno == ENOTDIR)
            return fail(why, QStringLiteral("%1 is no folder any more").arg(quoted(pathBelow(part))));
        return fail(why, QStringLiteral("cannot open the folder %1: %2").arg(quoted(pathBelow(part)), error));
    }
    Level level = { part, fd, {}, PlannedTree::NoNode, nullptr };
    if (::fstat(fd, &level.info) != 0) {
        const QString error = systemError();
        ::close(fd);
        return fail(why, QStringLiteral("cannot look at the folder %1: %2").arg(quoted(pathBelow(part)), error));
    }
    const Node above = m_levels.back().node;
    if (!m_fixups.empty() && above != PlannedTree::NoNode) {
        level.node = m_tree.find(above, part.constData(), part.size());
        level.fixup = level.node != PlannedTree::NoNode ? fixupOf(level.node) : nullptr;
    }
    m_levels.push_back(level);
    if (Fixup *fixup = level.fixup; fixup && fixup->applied) {
        // Entered again: its rights and time are given again when it is left.
        fixup->applied = false;
        if (fixup->made && (fixup->mode & 0700) != 0700 && ::fchmod(fd, fixup->mode | 0700) != 0)
            return fail(why,
                QStringLiteral("cannot open the folder %1 to its entries: %2")
                    .arg(quoted(pathOf(m_levels.size() - 1)), systemError()));
    }
    if (m_levels.size() - m_firstOpen > OpenFolders) {
        Level &closed = m_levels[m_firstOpen++];
        ::close(closed.fd);
        closed.fd = -1;
    }
    return true;
}

bool Writer::check(int fd, size_t level, QString *why) const
{
    struct stat info = {};
    if (::fstatat(fd, m_levels[level].part.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)
        && sameFile(info, m_levels[level].info))
        return true;
    return fail(why, QStringLiteral("the folder %1 changed while it was unpacked").arg(quoted(pathOf(level))));
}

bool Writer::fixUp(size_t level, int fd, QString *why) const
{
    Fixup *fixup = m_levels[level].fixup;
    if (!fixup || fixup->applied)
        return true;
    fixup->applied = true;
    if ((fixup->made && ::fchmod(fd, fixup->mode) != 0)
        || (fixup->timeSet && ::futimens(fd, timesOf(fixup->seconds, fixup->nanoseconds).data()) != 0))
        return fail(why, QStringLiteral("cannot finish the folder %1: %2").arg(quoted(pathOf(level)), systemError()));
    return true;
}

bool Writer::leave(size_t keep, QString *why)
{
    // Folders whose folder above is open: each checked there, finished and closed.
    while (m_levels.size() > keep) {
        const size_t top = m_levels.size() - 1;
        if (top - 1 != 0 && top - 1 < m_firstOpen)
            break;
        if (!check(m_levels[top - 1].fd, top, why) || !fixUp(top, m_levels[top].fd, why))
            return false;
        ::close(m_levels[top].fd);
        m_levels.pop_back();
    }
    if (m_levels.size() <= keep) {
        m_firstOpen = std::min(m_firstOpen, std::max<size_t>(1, m_levels.size() - 1));
        return true;
    }
    // The rest lie below closed folders: from the target folder down, each one opened again and checked; the deepest
    // ones kept stay open, each one left is finished once the one below it is open.
    const size_t top = m_levels.size() - 1;
    int fd = m_levels[0].fd;
    for (size_t level = 1; level <= top; ++level) {
        int next = m_levels[level].fd;
        if (level < top) {
            next = openFolder(fd, m_levels[level].part.constData());
            struct stat info = {};
            if (next < 0 || ::fstat(next, &info) != 0 || !sameFile(info, m_levels[level].info)) {
                if (next >= 0)
                    ::close(next);
                if (level > 1)
                    ::close(fd);
                return fail(
                    why, QStringLiteral("the folder %1 changed while it was unpacked").arg(quoted(pathOf(level))));
            }
        } else if (!check(fd, level, why)) {
            if (level > 1)
                ::close(fd);
            return false;
        }
        if (level > 1) {
            Level &above = m_levels[level - 1];
            if (level - 1 >= keep) {
                const bool done = fixUp(level - 1, fd, why);
                ::close(fd);
                if (!done) {
                    if (level < top)
                        ::close(next);
                    return false;
                }
            } else if (level - 1 + OpenFolders >= keep) {
                above.fd = fd;
            } else {
                ::close(fd);
            }
        }
        fd = next;
    }
    const bool done = fixUp(top, fd, why);
    m_levels.resize(keep); // the closed levels left hold no handle; the top one's is closed below
    ::close(fd);
    m_firstOpen = keep > OpenFolders + 1 ? keep - OpenFolders : 1;
    return done;
}

int Writer::folderHandle(const QByteArray &relative, int end, QString *why)
{
    // From the deepest folder held open on the way, then part by part without following links.
    size_t from = shared(relative, end) - 1;
    if (from != 0 && from < m_firstOpen)
        from = 0;
    int fd = ::fcntl(m_levels[from].fd, F_DUPFD_CLOEXEC, 0);
    for (size_t i = from; fd >= 0 && i < m_wanted.size(); ++i) {
        const int next
            = openFolder(fd, QByteArray(relative.constData() + m_wanted[i].first, m_wanted[i].second).constData());
        const int error = errno;
        ::close(fd);
        fd = next;
        errno = error;
    }
    if (fd < 0)
        fail(why, QStringLiteral("cannot open the folder %1: %2").arg(quoted(relative.left(end)), systemError()));
    return fd;
}

bool Writer::write(archive *reader, archive_entry *entry, const Judged &read, QString *why)
{
    QByteArray relative;
    int parts = 0;
    normalise(read.name, &relative, &parts);
    const int slash = relative.lastIndexOf('/');
    if (!reach(relative, std::max(slash, 0), why))
        return false;
    const QByteArray part = relative.mid(slash + 1);
    switch (read.kind) {
    case Kind::Folder:
        return makeFolder(part, entry, why);
    case Kind::Link:
        return makeLink(part, entry, read, why);
    case Kind::File:
        return read.hardLink ? makeHardLink(part, read, why) : makeFile(reader, entry, part, why);
    case Kind::Other:
    case Kind::None:
        break;
    }
    return fail(why, QStringLiteral("an entry of unknown kind"));
}

bool Writer::makeFolder(const QByteArray &part, archive_entry *entry, QString *why)
{
    // Made open to its owner until it is left, when it gets its rights with the umask applied (the owner's bits
    // that it lacks taken away again); one that stands merges.
    const mode_t rights = archive_entry_perm(entry) & 0777;
    const bool made = ::mkdirat(m_levels.back().fd, part.constData(), rights | 0700) == 0;
    if (!made && errno != EEXIST)
        return fail(why, systemError());
    if (!enter(part, why))
        return false;
    const Level &level = m_levels.back();
    if (made && level.fixup) {
        level.fixup->made = true;
        level.fixup->mode = quint16(level.info.st_mode & 07777 & ~(0700 & ~rights));
    }
    return true;
}

bool Writer::makeFile(archive *reader, archive_entry *entry, const QByteArray &part, QString *why)
{
    const int folder = m_levels.back().fd;
    const char *name = part.constData();
    const mode_t mode = archive_entry_perm(entry) & 0777;
    const int fd = replacing(folder, name,
        [&] { return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode); });
    if (fd < 0)
        return fail(why, systemError());
    struct stat made = {};
    ::fstat(fd, &made);
    const la_int64_t size = archive_entry_size(entry);
    la_int64_t end = 0;
    bool done = forEachBlock(reader, size, why, [&](const void *block, size_t length, la_int64_t offset) {
        for (const char *data = static_cast<const char *>(block); length > 0;) {
            const ssize_t written = ::pwrite(fd, data, length, off_t(offset));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return fail(why, written < 0 ? systemError() : QStringLiteral("nothing written"));
            data += written;
            offset += written;
            length -= size_t(written);
        }
        end = offset;
        return true;
    });
    // A hole at the end is made by the size alone.
    done = done && (end == size || ::ftruncate(fd, off_t(size)) == 0 || fail(why, systemError()));
    done = done
        && (!archive_entry_mtime_is_set(entry) || ::futimens(fd, timesOf(entry).data()) == 0
            || fail(why, systemError()));
    done = (::close(fd) == 0 || fail(why, systemError())) && done;
    if (!done) {
        // No file cut short may look whole: the one made here goes.
        struct stat now = {};
        if (::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, made))
            ::unlinkat(folder, name, 0);
    }
    return done;
}

bool Writer::makeLink(const QByteArray &part, archive_entry *entry, const Judged &read, QString *why)
{
    const int folder = m_levels.back().fd;
    const char *name = part.constData();
    if (replacing(folder, name, [&] { return ::symlinkat(read.link.constData(), folder, name); }) != 0)
        return fail(why, systemError());
    return !archive_entry_mtime_is_set(entry)
        || ::utimensat(folder, name, timesOf(entry).data(), AT_SYMLINK_NOFOLLOW) == 0 || fail(why, systemError());
}

bool Writer::makeHardLink(const QByteArray &part, const Judged &read, QString *why)
{
    QByteArray target;
    int parts = 0;
    normalise(read.link, &target, &parts);
    const int slash = target.lastIndexOf('/');
    const QByteArray targetName = target.mid(slash + 1);
    const int targetFolder = folderHandle(target, std::max(slash, 0), why);
    if (targetFolder < 0)
        return false;
    const int folder = m_levels.back().fd;
    const char *name = part.constData();
    struct stat info = {};
    bool done
        = ::fstatat(targetFolder, targetName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
    if (!done)
        fail(why, QStringLiteral("%1 is no file any more").arg(quoted(target)));
    else if (replacing(folder, name, [&] { return ::linkat(targetFolder, targetName.constData(), folder, name, 0); })
        != 0)
        done = fail(why, systemError());
    ::close(targetFolder);
    return done;
}

// The second pass: the archive read again, each entry that writes met as judged and written.
bool writeAll(const QString &path, const QByteArray &folder, const PlannedTree &tree, Node folderNode,
    const std::vector<Digest> &records, std::vector<Fixup> &fixups, QString *problem)
{
    const Archive reader = openReader(path, problem);
    if (!reader)
        return false;
    Writer writer(tree, folderNode, folder, fixups);
    if (!writer.open(problem))
        return false;
    const QString changed = QStringLiteral("the archive changed while it was unpacked");
    size_t next = 0;
    QByteArray previous;
    for (;;) {
        archive_entry *entry = nullptr;
        bool end = false;
        if (!nextHeader(reader.get(), &entry, previous, &end, problem))
            return false;
        if (end)
            break;
        Judged read;
        if (!readEntry(entry, &read))
            return fail(problem, changed);
        previous = read.name;
        if (writesNothing(read))
            continue;
        if (next == records.size() || digestOf(read) != records[next])
            return fail(problem, changed);
        ++next;
        QString why;
        if (!writer.write(reader.get(), entry, read, &why))
            return fail(problem, QStringLiteral("cannot write %1: %2").arg(quoted(read.name), why));
    }
    return (next == records.size() || fail(problem, changed)) && writer.finish(problem);
}

// The canonical path of an existing folder (no link left in it), as bytes; "/" gives an empty path.
bool canonicalFolder(const QString &folder, QByteArray *path, QString *problem)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isDir())
        return fail(problem, QStringLiteral("no folder ") + folder);
    *path = QFile::encodeName(canonical);
    if (path->endsWith('/'))
        path->chop(1);
    return true;
}

} // namespace

bool TarArchive::check(const QString &archive, const QString &folder, QString *problem)
{
    QString ignored;
    QString *why = problem ? problem : &ignored;
    if (!folder.isEmpty()) {
        PlannedTree tree;
        return check(archive, folder, tree, why);
    }
    PlannedTree alone(PlannedTree::Nothing);
    Judge judge(alone, PlannedTree::Root, QByteArray());
    return judgeAll(archive, judge, alone, nullptr, nullptr, why);
}

bool TarArchive::check(const QString &archive, const QString &folder, PlannedTree &tree, QString *problem)
{
    QString ignored;
    QString *why = problem ? problem : &ignored;
    QByteArray root;
    if (!canonicalFolder(folder, &root, why))
        return false;
    const Node node = tree.folder(root, why);
    if (node == PlannedTree::NoNode)
        return false;
    Judge judge(tree, node, root);
    return judgeAll(archive, judge, tree, nullptr, nullptr, why);
}

bool TarArchive::unpack(const QString &archive, const QString &folder, QString *problem)
{
    QString ignored;
    QString *why = problem ? problem : &ignored;
    QByteArray root;
    if (!canonicalFolder(folder, &root, why))
        return false;
    PlannedTree tree;
    const Node node = tree.folder(root, why);
    if (node == PlannedTree::NoNode)
        return false;
    std::vector<Digest> records;
    std::vector<Fixup> fixups;
    Judge judge(tree, node, root);
    return judgeAll(archive, judge, tree, &records, &fixups, why)
        && writeAll(archive, root, tree, node, records, fixups, why);
}
