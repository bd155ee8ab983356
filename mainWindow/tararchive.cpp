#include "tararchive.h"

#include "plannedtree.h"
#include "tarnames.h"
#include "tarreader.h"
#include "tarwriter.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

using namespace TarNames;

namespace {

// No file past what the system's offsets reach, and none of a negative size, can be written whole.
constexpr la_int64_t FileSizeMax = std::numeric_limits<off_t>::max();

using Kind = PlannedTree::Kind;
using Node = PlannedTree::Node;

// What the second pass must meet again at an entry that writes, in little room whatever the length of the names: the
// first half of a SHA-256.
using Digest = std::array<char, 16>;

Digest digestOf(const TarEntry &entry)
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

// What the entry makes, with its link target; false with the reason for any other kind of entry.
bool readKind(archive_entry *entry, TarEntry *judged, QString *why)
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

    bool judge(archive_entry *entry, TarEntry *judged, QString *problem);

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

bool Judge::judge(archive_entry *entry, TarEntry *judged, QString *problem)
{
    const char *rawName = archive_entry_pathname(entry);
    if (!rawName)
        return fail(problem, QStringLiteral("an entry without a readable name"));
    judged->name = rawName;
    const QByteArray &name = judged->name;
    QString why;
    if (!readKind(entry, judged, &why))
        return refuse(problem, name, why);
    if (judged->kind == Kind::File && !judged->hardLink) {
        const la_int64_t size = archive_entry_size(entry);
        if (size < 0)
            return refuse(problem, name, QStringLiteral("a negative size"));
        if (size > FileSizeMax)
            return refuse(problem, name, QStringLiteral("too big a file for the system"));
    }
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

// The first pass: every header judged, each read within the room the tree has left, and every file's data read
// through as the writer will read it. For an unpack, records receives what each entry that writes must be in the
// second pass, fixups what each folder entry asks for, sorted by node (the last entry of a folder wins), and
// headerRoom the room the largest header took; all count against the tree's budget, and so does that room, which the
// second pass takes again.
bool judgeAll(const QString &path, Judge &judge, PlannedTree &tree, std::vector<Digest> *records,
    std::vector<FolderFixup> *fixups, size_t *headerRoom, QString *problem)
{
    TarReader reader(tree.budgetOfTree());
    if (!reader.open(path, problem))
        return false;
    QByteArray previous;
    size_t largest = 0;
    for (;;) {
        archive_entry *entry = nullptr;
        bool end = false;
        if (!reader.nextHeader(&entry, previous, tree.available(), &end, problem))
            return false;
        if (end)
            break;
        largest = std::max(largest, reader.lastHeaderRoom());
        TarEntry one;
        if (!judge.judge(entry, &one, problem))
            return false;
        previous = one.name;
        QString why;
        if (one.kind == Kind::File && !one.hardLink
            && !reader.forEachBlock(
                archive_entry_size(entry), &why, [](const void *, size_t, la_int64_t) { return true; }))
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
        FolderFixup fixup;
        fixup.node = one.node;
        fixup.rights = quint16(archive_entry_perm(entry) & 0777);
        fixup.timeSet = archive_entry_mtime_is_set(entry);
        fixup.seconds = archive_entry_mtime(entry);
        fixup.nanoseconds = archive_entry_mtime_nsec(entry);
        fixups->push_back(fixup);
    }
    if (fixups) {
        std::stable_sort(
            fixups->begin(), fixups->end(), [](const FolderFixup &a, const FolderFixup &b) { return a.node < b.node; });
        const auto last = std::unique(fixups->rbegin(), fixups->rend(),
            [](const FolderFixup &a, const FolderFixup &b) { return a.node == b.node; });
        fixups->erase(fixups->begin(), last.base());
    }
    if (headerRoom) {
        *headerRoom = largest;
        QString why;
        if (!tree.hasRoom(largest, &why))
            return fail(problem, QStringLiteral("the archive's headers and names: ") + why);
    }
    return true;
}

// The entry as read, without judging it; false for an entry the first pass could not have passed.
bool readEntry(archive_entry *entry, TarEntry *read)
{
    const char *name = archive_entry_pathname(entry);
    QString why;
    if (!name || !readKind(entry, read, &why))
        return false;
    read->name = name;
    return true;
}

// Whether the entry writes nothing: the folder itself, or a hard link to itself.
bool writesNothing(const TarEntry &read)
{
    QByteArray relative;
    QByteArray target;
    int parts = 0;
    if (normalise(read.name, &relative, &parts) != NameFault::None || parts == 0)
        return true;
    return read.hardLink && normalise(read.link, &target, &parts) == NameFault::None && target == relative;
}

// The second pass: the archive read again, each header within the room the first pass found it took, and each entry
// that writes met as judged and written.
bool writeAll(const QString &path, const QByteArray &folder, const PlannedTree &tree, Node folderNode,
    const std::vector<Digest> &records, std::vector<FolderFixup> &fixups, size_t headerRoom, QString *problem)
{
    TarReader reader(tree.budgetOfTree());
    if (!reader.open(path, problem))
        return false;
    TarWriter writer(tree, folderNode, folder, fixups);
    if (!writer.open(problem))
        return false;
    const QString changed = QStringLiteral("the archive changed while it was unpacked");
    size_t next = 0;
    QByteArray previous;
    for (;;) {
        archive_entry *entry = nullptr;
        bool end = false;
        if (!reader.nextHeader(&entry, previous, headerRoom, &end, problem))
            return false;
        if (end)
            break;
        TarEntry read;
        if (!readEntry(entry, &read))
            return fail(problem, changed);
        previous = read.name;
        if (writesNothing(read))
            continue;
        if (next == records.size() || digestOf(read) != records[next])
            return fail(problem, changed);
        ++next;
        QString why;
        if (!writer.write(reader, entry, read, &why))
            return fail(problem, QStringLiteral("cannot write %1: %2").arg(quoted(read.name), why));
    }
    return (next == records.size() || fail(problem, changed)) && writer.finish(problem);
}

// The folder as an absolute path, as it is given (".", ".." and repeated slashes aside), as bytes; "/" gives an empty
// path. It is opened as it stands, never through a link, so that a link put at it makes the unpack fail.
bool plainFolder(const QString &folder, QByteArray *path, QString *problem)
{
    if (!QDir::isAbsolutePath(folder))
        return fail(problem, QStringLiteral("no absolute folder ") + folder);
    *path = QFile::encodeName(QDir::cleanPath(folder));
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
    return judgeAll(archive, judge, alone, nullptr, nullptr, nullptr, why);
}

bool TarArchive::check(const QString &archive, const QString &folder, PlannedTree &tree, QString *problem)
{
    QString ignored;
    QString *why = problem ? problem : &ignored;
    QByteArray root;
    if (!plainFolder(folder, &root, why))
        return false;
    const Node node = tree.folder(root, why);
    if (node == PlannedTree::NoNode)
        return false;
    Judge judge(tree, node, root);
    return judgeAll(archive, judge, tree, nullptr, nullptr, nullptr, why);
}

bool TarArchive::unpack(const QString &archive, const QString &folder, QString *problem)
{
    QString ignored;
    QString *why = problem ? problem : &ignored;
    QByteArray root;
    if (!plainFolder(folder, &root, why))
        return false;
    PlannedTree tree;
    const Node node = tree.folder(root, why);
    if (node == PlannedTree::NoNode)
        return false;
    std::vector<Digest> records;
    std::vector<FolderFixup> fixups;
    size_t headerRoom = 0;
    Judge judge(tree, node, root);
    return judgeAll(archive, judge, tree, &records, &fixups, &headerRoom, why)
        && writeAll(archive, root, tree, node, records, fixups, headerRoom, why);
}
