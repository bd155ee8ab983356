#ifndef TARWRITER_H
#define TARWRITER_H

#include "plannedtree.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

#include <sys/stat.h>

struct archive_entry;
class TarReader;

// An entry of an update archive as read and judged.
struct TarEntry
{
    QByteArray name;
    QByteArray link; // the symbolic or hard link target as read
    PlannedTree::Kind kind = PlannedTree::Kind::None; // a hard link makes a file
    bool hardLink = false;
    bool write = false; // false: nothing to do (the folder itself, a hard link to itself)
    PlannedTree::Node node = PlannedTree::NoNode; // what it writes
};

// What the folder entries of a folder ask for once nothing more goes into it: the time of the last one, and its
// rights when the unpack made the folder.
struct FolderFixup
{
    PlannedTree::Node node;
    quint16 rights = 0; // without the special bits
    bool timeSet = false;
    qint64 seconds = 0;
    long nanoseconds = 0;
    bool made = false; // the writer made the folder
    bool applied = false; // nothing went into it since it got them
};

// Writes the entries judged, each relative to a handle of the folder it goes into. The folders on the way from the
// target folder down to the current one are held as a stack of handles (archives list a folder's entries together),
// each one opened from the one above without following a link, the target folder from "/" alike: a folder swapped for
// a link at any moment makes the unpack fail instead of writing through it. Each folder left, and the target folder
// at the end, must still be what its name leads to. Only the deepest few handles of the stack stay open; a folder
// whose handle was closed is opened again from the target folder down, each step checked. A folder that the writer
// comes back to after it left it written into is kept open beside the stack (a few such), so that archives whose
// entries alternate between deep folders cost no walk of their levels; each is checked once it is given up or at the
// end. A folder gets what its entries asked for when it is left, again after anything more went into it; a folder
// made without write rights for its owner has them until then. A file or a link that replaces one is made beside it
// first and renamed over it, so that the old one stays until the new one is whole.
class TarWriter
{
public:
    // tree: the tree the archive was judged against, folder its node of the target folder, path the target folder's
    // path (without links; empty for "/"); fixups sorted by node.
    TarWriter(
        const PlannedTree &tree, PlannedTree::Node folder, const QByteArray &path, std::vector<FolderFixup> &fixups);
    ~TarWriter();
    TarWriter(const TarWriter &) = delete;
    TarWriter &operator=(const TarWriter &) = delete;

    // Opens the target folder from "/", part by part, without following links.
    bool open(QString *why);
    // Writes the entry, whose data the reader holds; false with the reason.
    bool write(TarReader &reader, archive_entry *entry, const TarEntry &read, QString *why);
    // Leaves every folder and checks that the target folder's path still leads to the folder written into.
    bool finish(QString *why);

private:
    struct Level
    {
        QByteArray part; // its name in the folder above; empty for the target folder
        int fd; // -1 while closed
        struct stat info;
        PlannedTree::Node node; // NoNode when no folder entry needs it
        FolderFixup *fixup;
        bool written; // an entry went into it
    };
    // A folder kept open beside the stack.
    struct Kept
    {
        QByteArray path; // relative to the target folder
        int fd;
        struct stat info;
        FolderFixup *fixup;
        quint64 used;
    };
    using Parts = std::vector<std::pair<int, int>>; // (start, length) of each part of a folder's name

    // The target folder's handle, opened again from "/"; -1 with errno when a part is no folder.
    int openTarget() const;
    // The levels shared by the stack and the folder relative.left(end), whose parts go into wanted.
    size_t shared(const QByteArray &relative, int end, Parts &wanted) const;
    // A handle of the folder relative.left(end) held open already (in the stack or kept), or -1; levels: what the
    // stack shares with it (shared(), whose parts stay in m_wanted).
    int held(const QByteArray &relative, int end, size_t levels, FolderFixup **fixup);
    // Leaves the stack down to the levels it shares with the folder of relative whose parts m_wanted holds (none: the
    // target folder) and enters that folder.
    bool reach(const QByteArray &relative, size_t levels, QString *why);
    // Opens the top folder's subfolder part (made when missing) and holds it.
    bool enter(const QByteArray &part, QString *why);
    bool hold(const QByteArray &part, int fd, bool made, QString *why);
    // Leaves the stack's folders but the first keep ones.
    bool leave(size_t keep, QString *why);
    // Before the written level's handle closes: a folder left written into a second time is kept.
    bool leaving(size_t level, QString *why);
    // Checks a kept folder, gives it what its entries asked for and closes it.
    bool giveUp(Kept &kept, QString *why);
    // Whether level's name in the folder held at fd still leads to it.
    bool check(int fd, size_t level, QString *why) const;
    // Gives the folder at fd what its entries asked for; path names it in the reason.
    bool fixUp(FolderFixup *fixup, int fd, const QByteArray &path, QString *why) const;
    // Before anything goes into the folder at fd: it takes it again once left.
    bool touch(FolderFixup *fixup, int fd, const QByteArray &path, QString *why) const;
    mode_t rightsOf(const FolderFixup &fixup) const { return fixup.rights & 0777 & ~m_umask; }
    QByteArray pathOf(size_t level) const;
    QByteArray targetPath() const { return m_path.isEmpty() ? QByteArray("/") : m_path; }
    // The name of part in the top folder.
    QByteArray pathBelow(const QByteArray &part) const;
    FolderFixup *fixupOf(PlannedTree::Node node) const;
    // A new handle of the folder relative.left(end); -1 (with the reason) otherwise.
    int folderHandle(const QByteArray &relative, int end, QString *why) const;

    bool makeFolder(const QByteArray &part, archive_entry *entry, QString *why);
    bool makeFile(int folder, TarReader &reader, archive_entry *entry, const QByteArray &part, QString *why);
    bool makeLink(int folder, const QByteArray &part, archive_entry *entry, const TarEntry &read, QString *why);
    bool makeHardLink(int folder, const QByteArray &part, const TarEntry &read, QString *why);

    const PlannedTree &m_tree;
    PlannedTree::Node m_folderNode;
    QByteArray m_path;
    std::vector<FolderFixup> &m_fixups;
    mode_t m_umask = 022;
    std::vector<Level> m_levels; // [0]: the target folder, always open
    size_t m_firstOpen = 1; // the levels from here on are open
    Parts m_wanted; // the parts of the folder written into
    std::vector<QByteArray> m_left; // the last folders left written into
    size_t m_nextLeft = 0;
    std::vector<Kept> m_kept;
    quint64 m_uses = 0;
};

#endif // TARWRITER_H
