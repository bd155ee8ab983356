#include "tararchive.h"

#include "plannedtree.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// The system takes no path or link target of PATH_MAX bytes (its NUL counted) and no name part longer than
// NAME_MAX: an entry it could not write must not pass, and on a longer path libarchive would step down by changing
// the working folder.
constexpr int PathMax = 4096;
constexpr int NameMax = 255;
constexpr size_t ReadBlockSize = 64 * 1024;

using Archive = std::unique_ptr<archive, int (*)(archive *)>;
using Kind = PlannedTree::Kind;
using Node = PlannedTree::Node;

const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Folder:
        return "folder";
    case Kind::File:
        return "file";
    case Kind::Link:
        return "link";
    case Kind::Other:
        return "special file";
    case Kind::None:
        break;
    }
    return "nothing";
}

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

using Digest = std::array<char, 32>;

// What the second pass must meet again, in little room whatever the length of the names.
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

// An entry as the first pass judged it, for the second.
struct Record
{
    Digest digest;
    Node node;
    bool write;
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
    }

    bool judge(archive_entry *entry, Judged *judged, QString *problem);

private:
    // The node of relative.left(length) in parent.
    Node child(Node parent, const QByteArray &relative, int length, QString *problem);
    // The folder holding relative, every folder on the way judged; NoNode (with the reason) when one is no folder.
    Node folderOf(const QByteArray &relative, const QByteArray &name, QString *problem);
    Node find(const QByteArray &relative) const;
    bool isOwnFile(Node node) const { return node < m_ownFiles.size() && m_ownFiles[node]; }

    PlannedTree &m_tree;
    Node m_folder;
    QByteArray m_path;
    std::vector<bool> m_ownFiles; // by node: a regular file of this archive stands there
    Node m_lastFolder = PlannedTree::NoNode;
    QByteArray m_lastFolderPath;
};

Node Judge::child(Node parent, const QByteArray &relative, int length, QString *problem)
{
    const int start = relative.lastIndexOf('/', length - 1) + 1;
    return m_tree.child(parent, relative.constData() + start, length - start, problem);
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
        node = child(node, relative, end, problem);
        if (node == PlannedTree::NoNode)
            return node;
        const Kind existing = m_tree.kind(node);
        if (existing == Kind::None) {
            m_tree.setKind(node, Kind::Folder); // the writer makes it
        } else if (existing != Kind::Folder) {
            refuse(problem, name,
                QStringLiteral("lies below the %1 %2").arg(nameOf(existing), quoted(relative.left(end))));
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
        if (node == PlannedTree::NoNode || m_tree.kind(node) != Kind::File || !isOwnFile(node))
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
    const Node node = folder != PlannedTree::NoNode ? child(folder, relative, relative.size(), problem) : folder;
    if (node == PlannedTree::NoNode)
        return false;
    const Kind existing = m_tree.kind(node);
    if (!replaces(judged->kind, existing))
        return refuse(
            problem, name, QStringLiteral("a %1 would replace a %2").arg(nameOf(judged->kind), nameOf(existing)));
    m_tree.setKind(node, judged->kind);
    if (node >= m_ownFiles.size())
        m_ownFiles.resize(m_tree.size());
    m_ownFiles[node] = judged->kind == Kind::File;
    judged->node = node;
    judged->write = true;
    return true;
}

QString errorOf(archive *a)
{
    const char *message = a ? archive_error_string(a) : nullptr;
    return message ? QString::fromLocal8Bit(message) : QStringLiteral("unknown error");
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

// The first pass: every header judged; records (when not null) receives the entries in order.
bool judgeAll(const QString &path, Judge &judge, std::vector<Record> *records, QString *problem)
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
            return true;
        Judged one;
        if (!judge.judge(entry, &one, problem))
            return false;
        previous = one.name;
        if (records)
            records->push_back({ digestOf(one), one.node, one.write });
    }
}

// Copies the entry's data in blocks, so that a big file needs little memory (holes of a sparse file stay holes).
bool copyData(archive *reader, archive *writer, QString *why)
{
    for (;;) {
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK)
            return fail(why, errorOf(reader));
        if (archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK)
            return fail(why, errorOf(writer));
    }
}

// What the writer gets for an entry: only its kind, rights, size, time and link, under the folder's canonical path
// (so that libarchive's own guard against links finds none above the folder either).
void describe(archive_entry *out, archive_entry *entry, const Judged &judged, const QByteArray &folder)
{
    QByteArray relative;
    int parts = 0;
    normalise(judged.name, &relative, &parts);
    archive_entry_copy_pathname(out, (folder + '/' + relative).constData());
    if (judged.hardLink) {
        normalise(judged.link, &relative, &parts);
        archive_entry_set_filetype(out, AE_IFREG);
        archive_entry_copy_hardlink(out, (folder + '/' + relative).constData());
        archive_entry_set_size(out, 0);
        return;
    }
    if (judged.kind == Kind::Link) {
        archive_entry_set_filetype(out, AE_IFLNK);
        archive_entry_set_perm(out, 0777);
        archive_entry_copy_symlink(out, judged.link.constData());
    } else {
        archive_entry_set_filetype(out, judged.kind == Kind::Folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(out, archive_entry_perm(entry) & 0777);
        if (judged.kind == Kind::File)
            archive_entry_set_size(out, archive_entry_size(entry));
    }
    if (archive_entry_mtime_is_set(entry))
        archive_entry_set_mtime(out, archive_entry_mtime(entry), archive_entry_mtime_nsec(entry));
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

// Keeps the writer from writing through a link: every folder an entry goes into is looked at once, without following
// links, when it first stands on disk; one made since the judgement but not yet written is looked at before the next
// entry goes into it. The judge has refused every entry below a link of the archive or of the disk, so this only
// meets what changed on disk since, and costs one look per folder: libarchive's own guard
// (ARCHIVE_EXTRACT_SECURE_SYMLINKS) looks at every part of every entry's path, over a hundred calls per entry in a
// deep folder.
class FolderGuard
{
public:
    FolderGuard(const PlannedTree &tree, Node folder)
        : m_tree(tree)
        , m_seen(tree.size(), false)
    {
        m_seen[folder] = true; // canonical: no link in its path
    }

    bool letIn(Node folder, QString *why)
    {
        std::vector<Node> unseen;
        for (Node node = folder; !m_seen[node]; node = m_tree.parent(node))
            unseen.push_back(node);
        for (auto it = unseen.crbegin(); it != unseen.crend(); ++it) {
            const QByteArray path = m_tree.diskPath(*it);
            struct stat info = {};
            if (::lstat(path.constData(), &info) != 0) {
                if (errno == ENOENT)
                    return true; // made by the writer now, looked at before the next entry
                return fail(why,
                    QStringLiteral("cannot look at %1: %2").arg(quoted(path), QString::fromLocal8Bit(strerror(errno))));
            }
            if (!S_ISDIR(info.st_mode))
                return fail(why, QStringLiteral("%1 is no folder any more").arg(quoted(path)));
            m_seen[*it] = true;
        }
        return true;
    }

private:
    const PlannedTree &m_tree;
    std::vector<bool> m_seen;
};

// The second pass: the archive read again, each entry met as judged and written.
bool writeAll(const QString &path, const QByteArray &folder, const PlannedTree &tree, Node folderNode,
    const std::vector<Record> &records, QString *problem)
{
    const Archive reader = openReader(path, problem);
    if (!reader)
        return false;
    const Archive writer(archive_write_disk_new(), archive_write_free);
    if (!writer
        || archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT)
            != ARCHIVE_OK)
        return fail(problem, QStringLiteral("cannot write to disk: ") + errorOf(writer.get()));
    const std::unique_ptr<archive_entry, void (*)(archive_entry *)> out(archive_entry_new(), archive_entry_free);
    FolderGuard guard(tree, folderNode);
    QByteArray previous;
    bool end = false;
    for (const Record &expected : records) {
        archive_entry *entry = nullptr;
        if (!nextHeader(reader.get(), &entry, previous, &end, problem))
            return false;
        Judged read;
        if (end || !readEntry(entry, &read) || digestOf(read) != expected.digest)
            return fail(problem, QStringLiteral("the archive changed while it was unpacked"));
        previous = read.name;
        if (!expected.write)
            continue;
        QString why;
        if (guard.letIn(tree.parent(expected.node), &why)) {
            describe(archive_entry_clear(out.get()), entry, read, folder);
            if (archive_write_header(writer.get(), out.get()) == ARCHIVE_OK
                && (read.kind != Kind::File || read.hardLink || copyData(reader.get(), writer.get(), &why))
                && archive_write_finish_entry(writer.get()) == ARCHIVE_OK)
                continue;
        }
        return fail(problem,
            QStringLiteral("cannot write %1: %2").arg(quoted(read.name), why.isEmpty() ? errorOf(writer.get()) : why));
    }
    archive_entry *entry = nullptr;
    if (!nextHeader(reader.get(), &entry, previous, &end, problem))
        return false;
    if (!end)
        return fail(problem, QStringLiteral("the archive changed while it was unpacked"));
    // The folders get their times and rights only now, once nothing more is written into them.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return fail(problem, QStringLiteral("cannot finish the folders: ") + errorOf(writer.get()));
    return true;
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
    return judgeAll(archive, judge, nullptr, why);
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
    return judgeAll(archive, judge, nullptr, why);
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
    std::vector<Record> records;
    Judge judge(tree, node, root);
    return judgeAll(archive, judge, &records, why) && writeAll(archive, root, tree, node, records, why);
}
