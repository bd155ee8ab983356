/*
 * Unpacks judged archive entries into a target folder through directory handles rather than paths.
 * open() opens the target from "/" without following links, write() runs once per entry, and
 * finish() must come last to leave every folder, give up the kept handles and confirm the target
 * is still the folder opened. Each write() normalises the entry name, finds how much of the handle
 * stack it shares, and either uses a held handle or reaches the folder by leaving and entering
 * levels. It then makes a folder, file, symbolic link or hard link relative to that handle. The
 * FolderFixup records, shared by reference with the caller, are marked applied when a folder is
 * left and reset by touch() when anything more goes into it.
 */
#include "tarwriter.h"

#include "tarnames.h"
#include "tarreader.h"

#include <QRandomGenerator>

#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using namespace TarNames;
using Kind = PlannedTree::Kind;
using Node = PlannedTree::Node;

namespace {

// The folder handles the stack keeps open at once, the deepest ones of its way.
constexpr size_t OpenFolders = 64;
// The folders left written into that are remembered, and those kept open once come back to.
constexpr size_t LeftFolders = 8;
constexpr size_t KeptFolders = 8;

// What a file gets as its times: now as its access time (as libarchive gave it), the archive's modification time.
using Times = std::array<struct timespec, 2>;

// Builds the pair that futimens() and utimensat() take: index 0 is the access time, index 1 the
// modification time. The zeroed access seconds are ignored once tv_nsec is UTIME_NOW.
Times timesOf(qint64 seconds, long nanoseconds)
{
    Times times = {};
    times[0].tv_nsec = UTIME_NOW;
    times[1].tv_sec = time_t(seconds);
    times[1].tv_nsec = nanoseconds;
    return times;
}

// The entry's modification time in seconds and nanoseconds, as libarchive reports it.
Times timesOf(archive_entry *entry)
{
    return timesOf(archive_entry_mtime(entry), archive_entry_mtime_nsec(entry));
}

// Opens the folder part in folder without following a link; -1 with errno otherwise.
int openFolder(int folder, const char *part)
{
    return ::openat(folder, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Two stat results name the same file when both device and inode match; every recheck of a folder
// uses this to tell a swapped folder from the one opened.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process's umask, read without changing it where the system tells it.
mode_t currentUmask()
{
    // Linux reports the umask as an octal "Umask:" line in this file, which avoids the brief
    // change that the fallback below needs.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char text[4096];
        // One byte of the buffer is left unused; a failed read gives -1, which is clamped to an
        // empty text below.
        const ssize_t length = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        const QByteArray status(text, int(std::max<ssize_t>(length, 0)));
        const int at = status.indexOf("\nUmask:");
        bool ok = false;
        // Seven is the length of "\nUmask:"; the text up to the next newline is parsed as octal.
        // With no such line, ok stays false and the fallback runs.
        const int mask = at < 0 ? 0 : status.mid(at + 7, status.indexOf('\n', at + 1) - at - 7).trimmed().toInt(&ok, 8);
        if (ok)
            return mode_t(mask);
    }
    // umask() can only be read by setting it, so a placeholder mask is set and the old one is
    // restored at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Makes an entry at a new name in folder with make(name), trying names until one is free; the name made goes into
// name. make fails with EEXIST when the name is taken.
template <typename Make> int makeBeside(QByteArray *name, Make make)
{
    int result = -1;
    // At most 100 names are tried; if every one is taken, the result is -1 with errno still
    // EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = ".unpack-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        result = make(name->constData());
        if (result >= 0 || errno != EEXIST)
            break;
    }
    return result;
}

// Makes an entry at part in folder with make(name); when a file or a link already stands there, at a new name beside
// it (into beside) that finish() later renames over it, so that the old one stays until the new one is whole (what
// comes after sees the new one, as GNU tar gives it). make fails with EEXIST when the name is taken.
template <typename Make> int makeAt(const char *part, QByteArray *beside, Make make)
{
    // beside stays empty when the name was free or the failure was anything but EEXIST, and
    // finishAt() takes that as nothing to rename.
    const int result = make(part);
    if (result >= 0 || errno != EEXIST)
        return result;
    return makeBeside(beside, make);
}

// Puts what makeAt() made beside part in its place; without it, removes it. False, with the reason, when it could
// not be put in place. hardLink: a rename onto a link of the same file leaves both names, and the one beside goes.
bool finishAt(int folder, const char *part, const QByteArray &beside, bool done, QString *why, bool hardLink = false)
{
    // Nothing was made beside: the entry already stands at its own name, so only the outcome
    // passes through.
    if (beside.isEmpty())
        return done;
    if (done && ::renameat(folder, beside.constData(), folder, part) != 0)
        done = fail(why, systemError());
    // After a failed make or rename, the name beside is removed so no stray ".unpack-" entry is
    // left behind.
    if (!done || hardLink)
        ::unlinkat(folder, beside.constData(), 0);
    return done;
}

} // namespace

TarWriter::TarWriter(const PlannedTree &tree, Node folder, const QByteArray &path, std::vector<FolderFixup> &fixups)
    : m_tree(tree)
    , m_folderNode(folder)
    , m_path(path)
    , m_fixups(fixups)
{
}

TarWriter::~TarWriter()
{
    // Closing here applies no fixups and checks nothing; only finish() does that, so it must run
    // for the folders to get their rights and times.
    for (const Level &level : m_levels) {
        if (level.fd >= 0)
            ::close(level.fd);
    }
    for (const Kept &kept : m_kept)
        ::close(kept.fd);
}

int TarWriter::openTarget() const
{
    // Starting at "/" and opening each part with O_NOFOLLOW means a link anywhere on the target
    // path makes the open fail.
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    forEachPart(m_path, [&](const char *part, int length) {
        // Empty parts, such as the one before a leading slash, are skipped; once an open fails,
        // the walk stops with fd at -1.
        if (length == 0 || fd < 0)
            return fd >= 0;
        const int next = openFolder(fd, QByteArray(part, length).constData());
        // close() may change errno, so the open's errno is kept for the caller's systemError().
        const int error = errno;
        ::close(fd);
        fd = next;
        errno = error;
        return fd >= 0;
    });
    return fd;
}

bool TarWriter::open(QString *why)
{
    // Read once; rightsOf() masks the rights of every folder fixup with it.
    m_umask = currentUmask();
    // Level 0 is the target folder, with an empty part and the caller's node; its stat is what
    // finish() compares against.
    Level target = { QByteArray(), openTarget(), {}, m_folderNode, nullptr, false };
    if (target.fd < 0 || ::fstat(target.fd, &target.info) != 0) {
        const QString error = systemError();
        if (target.fd >= 0)
            ::close(target.fd);
        return fail(why, QStringLiteral("cannot open the folder %1: %2").arg(quoted(targetPath()), error));
    }
    m_levels.push_back(target);
    return true;
}

bool TarWriter::finish(QString *why)
{
    // Leaves every level but the target folder, checking and fixing up each one on the way.
    if (!leave(1, why))
        return false;
    // Kept handles are given up newest first, and the first failure stops the loop.
    while (!m_kept.empty()) {
        Kept kept = m_kept.back();
        m_kept.pop_back();
        if (!giveUp(kept, why))
            return false;
    }
    struct stat info = {};
    const int fd = openTarget();
    // The target path is walked again from "/"; failing to reach it, or reaching a different
    // device and inode, counts as changed.
    const bool same = fd >= 0 && ::fstat(fd, &info) == 0 && sameFile(info, m_levels[0].info);
    if (fd >= 0)
        ::close(fd);
    return same || fail(why, QStringLiteral("the folder %1 changed while it was unpacked").arg(quoted(targetPath())));
}

QByteArray TarWriter::pathOf(size_t level) const
{
    QByteArray path;
    // Level 0 contributes nothing, so pathOf(0) is empty and paths are relative to the target
    // folder; for example, parts "a" and "b" give "a/b".
    for (size_t i = 1; i <= level; ++i) {
        if (i > 1)
            path += '/';
        path += m_levels[i].part;
    }
    return path;
}

QByteArray TarWriter::pathBelow(const QByteArray &part) const
{
    return m_levels.size() > 1 ? pathOf(m_levels.size() - 1) + '/' + part : part;
}

FolderFixup *TarWriter::fixupOf(Node node) const
{
    const auto it = std::lower_bound(
        m_fixups.begin(), m_fixups.end(), node, [](const FolderFixup &fixup, Node n) { return fixup.node < n; });
    return it != m_fixups.end() && it->node == node ? &*it : nullptr;
}

size_t TarWriter::shared(const QByteArray &relative, int end, Parts &wanted) const
{
    wanted.clear();
    if (end > 0) {
        const char *start = relative.constData();
        // Only the folder part relative.left(end) is split; wanted records offsets into relative,
        // so no parts are copied.
        forEachPart(QByteArray::fromRawData(start, end), [&](const char *part, int length) {
            wanted.emplace_back(int(part - start), length);
            return true;
        });
    }
    size_t levels = 1;
    // Counts level 0 plus each stack level whose part equals the wanted part at the same depth.
    // For example, a stack of target, "a", "b" and the name "a/c/f" with end 3 give wanted "a",
    // "c" and a result of 2.
    while (levels < m_levels.size() && levels - 1 < wanted.size()) {
        const QByteArray &held = m_levels[levels].part;
        const auto &part = wanted[levels - 1];
        if (held.size() != part.second
            || std::memcmp(held.constData(), relative.constData() + part.first, size_t(part.second)) != 0)
            break;
        ++levels;
    }
    return levels;
}

int TarWriter::held(const QByteArray &relative, int end, size_t levels, FolderFixup **fixup)
{
    // Every wanted part is on the stack, so the deepest shared level is the folder itself. A
    // closed handle there returns -1 and write() reaches the folder instead; marking it written
    // lets leaving() remember it.
    if (levels - 1 == m_wanted.size()) {
        Level &level = m_levels[levels - 1];
        if (level.fd < 0)
            return -1;
        level.written = true;
        *fixup = level.fixup;
        return level.fd;
    }
    // Otherwise a kept handle whose path matches exactly is used, and its use count is refreshed
    // for the least-recently-used eviction in leaving().
    for (Kept &kept : m_kept) {
        if (kept.path.size() == end && std::memcmp(kept.path.constData(), relative.constData(), size_t(end)) == 0) {
            kept.used = ++m_uses;
            *fixup = kept.fixup;
            return kept.fd;
        }
    }
    return -1;
}

bool TarWriter::reach(const QByteArray &relative, size_t levels, QString *why)
{
    if (!leave(levels, why))
        return false;
    // Parts from depth levels-1 on are not on the stack yet, so they are entered one by one under
    // the last level kept.
    for (size_t i = levels - 1; i < m_wanted.size(); ++i) {
        if (!enter(QByteArray(relative.constData() + m_wanted[i].first, m_wanted[i].second), why))
            return false;
    }
    return true;
}

bool TarWriter::enter(const QByteArray &part, QString *why)
{
    const int above = m_levels.back().fd;
    int fd = openFolder(above, part.constData());
    bool made = false;
    // Only a missing folder is made; any other open failure goes on to hold(), which reports it.
    if (fd < 0 && errno == ENOENT) {
        // Made for the entries below it: 0777 with the umask, as GNU tar and libarchive make them.
        if (!touch(m_levels.back().fixup, above, pathOf(m_levels.size() - 1), why))
            return false;
        // The folder above is touched first because a fixup may already have taken away its
        // owner's write rights. An EEXIST from a racing mkdir just falls through to the open.
        made = ::mkdirat(above, part.constData(), 0777) == 0;
        if (!made && errno != EEXIST)
            return fail(
                why, QStringLiteral("cannot make the folder %1: %2").arg(quoted(pathBelow(part)), systemError()));
        fd = openFolder(above, part.constData());
    }
    return hold(part, fd, made, why);
}

bool TarWriter::hold(const QByteArray &part, int fd, bool made, QString *why)
{
    if (fd < 0) {
        const QString error = systemError();
        // ELOOP from O_NOFOLLOW or ENOTDIR from O_DIRECTORY means the name now leads to a link or
        // to something other than a folder.
        if (errno == ELOOP || errno == ENOTDIR)
            return fail(why, QStringLiteral("%1 is no folder any more").arg(quoted(pathBelow(part))));
        return fail(why, QStringLiteral("cannot open the folder %1: %2").arg(quoted(pathBelow(part)), error));
    }
    // node and fixup stay empty unless fixups exist and the parent has a tree node, so levels
    // below an unplanned folder never get a fixup.
    Level level = { part, fd, {}, PlannedTree::NoNode, nullptr, false };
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
    // Only folders this unpack made get their rights set by fixUp(); folders that already existed
    // keep theirs.
    if (made && level.fixup)
        level.fixup->made = true;
    m_levels.push_back(level);
    // With more than OpenFolders levels open, the shallowest open one is closed and m_firstOpen
    // moves past it. Its part and stat stay for later reopening and checks.
    if (m_levels.size() - m_firstOpen > OpenFolders) {
        Level &closed = m_levels[m_firstOpen++];
        ::close(closed.fd);
        closed.fd = -1;
    }
    return true;
}

bool TarWriter::check(int fd, size_t level, QString *why) const
{
    struct stat info = {};
    // AT_SYMLINK_NOFOLLOW makes a link put in the folder's place fail the S_ISDIR test.
    if (::fstatat(fd, m_levels[level].part.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)
        && sameFile(info, m_levels[level].info))
        return true;
    return fail(why, QStringLiteral("the folder %1 changed while it was unpacked").arg(quoted(pathOf(level))));
}

bool TarWriter::fixUp(FolderFixup *fixup, int fd, const QByteArray &path, QString *why) const
{
    if (!fixup || fixup->applied)
        return true;
    // The record is marked before the calls, so a failed chmod or time set is not tried again at a
    // later leave.
    fixup->applied = true;
    // Rights are set only for folders this unpack made, and the time only when a folder entry set
    // one.
    if ((fixup->made && ::fchmod(fd, rightsOf(*fixup)) != 0)
        || (fixup->timeSet && ::futimens(fd, timesOf(fixup->seconds, fixup->nanoseconds).data()) != 0))
        return fail(why, QStringLiteral("cannot finish the folder %1: %2").arg(quoted(path), systemError()));
    return true;
}

bool TarWriter::touch(FolderFixup *fixup, int fd, const QByteArray &path, QString *why) const
{
    // Only a folder already fixed up needs undoing; a folder never fixed up still has its working
    // rights.
    if (!fixup || !fixup->applied)
        return true;
    fixup->applied = false;
    const mode_t rights = rightsOf(*fixup);
    // A made folder whose final rights lack owner rwx gets them back until it is left; for
    // example, 0555 becomes 0755. The next fixUp() sets the time again.
    if (fixup->made && (rights & 0700) != 0700 && ::fchmod(fd, rights | 0700) != 0)
        return fail(
            why, QStringLiteral("cannot open the folder %1 to its entries: %2").arg(quoted(path), systemError()));
    return true;
}

bool TarWriter::leaving(size_t level, QString *why)
{
    const Level &left = m_levels[level];
    // Only folders that were written into and whose handle is still open can be remembered or
    // kept.
    if (!left.written || left.fd < 0)
        return true;
    const QByteArray path = pathOf(level);
    // The first leave only records the path in a ring of LeftFolders entries, overwriting the
    // oldest once full; a second leave of a recorded path keeps a handle.
    if (std::find(m_left.cbegin(), m_left.cend(), path) == m_left.cend()) {
        if (m_left.size() < LeftFolders)
            m_left.push_back(path);
        else
            m_left[m_nextLeft++ % LeftFolders] = path;
        return true;
    }
    if (std::any_of(m_kept.cbegin(), m_kept.cend(), [&path](const Kept &kept) { return kept.path == path; }))
        return true;
    // When the kept set is full, the least recently used handle is given up, which means checked
    // and fixed up, to make room.
    if (m_kept.size() == KeptFolders) {
        const auto oldest = std::min_element(
            m_kept.begin(), m_kept.end(), [](const Kept &a, const Kept &b) { return a.used < b.used; });
        Kept given = *oldest;
        m_kept.erase(oldest);
        if (!giveUp(given, why))
            return false;
    }
    // A duplicate is kept because leave() closes the level's own handle; if the dup fails, the
    // folder is simply not kept.
    const int fd = ::fcntl(left.fd, F_DUPFD_CLOEXEC, 0);
    if (fd >= 0)
        m_kept.push_back({ path, fd, left.info, left.fixup, ++m_uses });
    return true;
}

bool TarWriter::giveUp(Kept &kept, QString *why)
{
    QString ignored;
    // The kept path is reopened through the stack to see whether its name still leads to the kept
    // folder; the open's own reason is dropped in favour of the "changed" one.
    const int fd = folderHandle(kept.path, kept.path.size(), &ignored);
    struct stat info = {};
    const bool same = fd >= 0 && ::fstat(fd, &info) == 0 && sameFile(info, kept.info);
    if (fd >= 0)
        ::close(fd);
    // The fixup runs only when the folder is still the same, and the kept handle is closed either
    // way.
    const bool done
        = (same || fail(why, QStringLiteral("the folder %1 changed while it was unpacked").arg(quoted(kept.path))))
        && fixUp(kept.fixup, kept.fd, kept.path, why);
    ::close(kept.fd);
    return done;
}

bool TarWriter::leave(size_t keep, QString *why)
{
    // Folders whose folder above is open: each checked there, finished and closed.
    while (m_levels.size() > keep) {
        const size_t top = m_levels.size() - 1;
        // Stops when the parent level's handle was closed by hold(); level 0 is always open.
        if (top - 1 != 0 && top - 1 < m_firstOpen)
            break;
        // Each level is checked against its name in the open parent before its fixup, so a swapped
        // folder fails before anything is applied to it.
        if (!check(m_levels[top - 1].fd, top, why) || !fixUp(m_levels[top].fixup, m_levels[top].fd, pathOf(top), why)
            || !leaving(top, why))
            return false;
        ::close(m_levels[top].fd);
        m_levels.pop_back();
    }
    if (m_levels.size() <= keep) {
        // m_firstOpen is pulled down to at most the new top, and stays at least 1.
        m_firstOpen = std::min(m_firstOpen, std::max<size_t>(1, m_levels.size() - 1));
        return true;
    }
    // The rest lie below closed folders: from the target folder down, each one opened again and checked; the deepest
    // ones kept stay open, each one left is finished once the one below it is open.
    const size_t top = m_levels.size() - 1;
    // This is reached only when the top's parent is closed, so every level from 1 up to the one
    // below the top is closed and is reopened here from level 0.
    int fd = m_levels[0].fd;
    for (size_t level = 1; level <= top; ++level) {
        int next = m_levels[level].fd;
        if (level < top) {
            next = openFolder(fd, m_levels[level].part.constData());
            struct stat info = {};
            // Each reopened level is compared with its stored stat; on failure the handles this
            // walk owns are closed, but never level 0's.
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
            // This is the handle of the level just passed: levels being left (index keep or more)
            // are fixed up through it and then closed.
            if (level - 1 >= keep) {
                const bool done = fixUp(above.fixup, fd, pathOf(level - 1), why);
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
    // Only the top level goes through leaving(), with its original handle.
    const bool done = fixUp(m_levels[top].fixup, fd, pathOf(top), why) && leaving(top, why);
    m_levels.resize(keep); // the closed levels left hold no handle; the top one's is closed below
    ::close(fd);
    // Example: keep 70 gives 6, so levels 6 to 69, the 64 handles kept above, count as open; with
    // keep up to 65, every level is open.
    m_firstOpen = keep > OpenFolders + 1 ? keep - OpenFolders : 1;
    return done;
}

int TarWriter::folderHandle(const QByteArray &relative, int end, QString *why) const
{
    // From the deepest folder held open on the way, then part by part without following links.
    Parts wanted;
    // from is the deepest stack level on the folder's way; a closed one falls back to the target
    // folder, and the remaining parts are opened from there.
    size_t from = shared(relative, end, wanted) - 1;
    if (from != 0 && from < m_firstOpen)
        from = 0;
    // The starting handle is duplicated, so the caller owns and closes whatever is returned and
    // the stack's handle stays open.
    int fd = ::fcntl(m_levels[from].fd, F_DUPFD_CLOEXEC, 0);
    // wanted[i] is the part at depth i+1, so the walk starts with the first part that level from
    // does not cover.
    for (size_t i = from; fd >= 0 && i < wanted.size(); ++i) {
        const int next
            = openFolder(fd, QByteArray(relative.constData() + wanted[i].first, wanted[i].second).constData());
        const int error = errno;
        ::close(fd);
        fd = next;
        errno = error;
    }
    if (fd < 0)
        fail(why, QStringLiteral("cannot open the folder %1: %2").arg(quoted(relative.left(end)), systemError()));
    return fd;
}

bool TarWriter::write(TarReader &reader, archive_entry *entry, const TarEntry &read, QString *why)
{
    QByteArray relative;
    int parts = 0;
    normalise(read.name, &relative, &parts);
    const int slash = relative.lastIndexOf('/');
    // An entry at the top gives slash -1, so end is 0 and part is the whole name, written into the
    // target folder.
    const int end = std::max(slash, 0);
    const QByteArray part = relative.mid(slash + 1);
    // The shared parts stay in m_wanted for held() and reach().
    const size_t levels = shared(relative, end, m_wanted);
    FolderFixup *fixup = nullptr;
    // Folders always move the stack because makeFolder() enters the new folder from the top level;
    // other entries may use a handle that is already open.
    int folder = read.kind == Kind::Folder ? -1 : held(relative, end, levels, &fixup);
    if (folder < 0) {
        if (!reach(relative, levels, why))
            return false;
        Level &level = m_levels.back();
        level.written = true;
        folder = level.fd;
        fixup = level.fixup;
    }
    // The parent is touched before anything is made in it, which restores owner rights and clears
    // applied so it is fixed up again when left.
    if (!touch(fixup, folder, relative.left(end), why))
        return false;
    switch (read.kind) {
    case Kind::Folder:
        return makeFolder(part, entry, why);
    case Kind::Link:
        return makeLink(folder, part, entry, read, why);
    case Kind::File:
        return read.hardLink ? makeHardLink(folder, part, read, why) : makeFile(folder, reader, entry, part, why);
    case Kind::Other:
    case Kind::None:
        break;
    }
    return fail(why, QStringLiteral("an entry of unknown kind"));
}

bool TarWriter::makeFolder(const QByteArray &part, archive_entry *entry, QString *why)
{
    // Made open to its owner until it is left, when it gets the rights of its last entry with the umask applied; one
    // that stands merges.
    const mode_t rights = archive_entry_perm(entry) & 0777;
    // Adding 0700 to the rights lets entries be made inside; a folder that already exists is
    // entered as it is.
    const bool made = ::mkdirat(m_levels.back().fd, part.constData(), rights | 0700) == 0;
    if (!made && errno != EEXIST)
        return fail(why, systemError());
    if (!enter(part, why))
        return false;
    // enter() found an existing folder, so the made flag is set here to let fixUp() apply the
    // recorded rights later.
    if (made && m_levels.back().fixup)
        m_levels.back().fixup->made = true;
    return true;
}

bool TarWriter::makeFile(int folder, TarReader &reader, archive_entry *entry, const QByteArray &part, QString *why)
{
    const mode_t mode = archive_entry_perm(entry) & 0777;
    QByteArray beside;
    const int fd = makeAt(part.constData(), &beside, [&](const char *name) {
        // O_EXCL with O_NOFOLLOW never opens or follows an existing entry; the umask masks the
        // mode at creation.
        return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    });
    if (fd < 0)
        return fail(why, systemError());
    // name is where the new file actually stands, for the cleanup below.
    const char *name = beside.isEmpty() ? part.constData() : beside.constData();
    struct stat made = {};
    ::fstat(fd, &made);
    const la_int64_t size = archive_entry_size(entry);
    la_int64_t end = 0;
    // Blocks come with their offsets, so gaps between them are left unwritten; end tracks where
    // the last block ended.
    bool done = reader.forEachBlock(size, why, [&](const void *block, size_t length, la_int64_t offset) {
        for (const char *data = static_cast<const char *>(block); length > 0;) {
            const ssize_t written = ::pwrite(fd, data, length, off_t(offset));
            // Interrupted writes are retried, but a write of zero bytes fails rather than looping.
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
    // The modification time is set after the data, since writing would change it.
    done = done
        && (!archive_entry_mtime_is_set(entry) || ::futimens(fd, timesOf(entry).data()) == 0
            || fail(why, systemError()));
    // close() runs even after a failure, and its error is reported only when nothing failed before
    // it.
    done = (::close(fd) == 0 || fail(why, systemError())) && done;
    if (!done && beside.isEmpty()) {
        // No file cut short may look whole: the one made here goes.
        struct stat now = {};
        // The file is removed only if the name still leads to the file made, so anything put there
        // in the meantime is left alone.
        if (::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, made))
            ::unlinkat(folder, name, 0);
    }
    return finishAt(folder, part.constData(), beside, done, why);
}

bool TarWriter::makeLink(int folder, const QByteArray &part, archive_entry *entry, const TarEntry &read, QString *why)
{
    QByteArray beside;
    if (makeAt(part.constData(), &beside,
            [&](const char *name) { return ::symlinkat(read.link.constData(), folder, name); })
        != 0)
        return fail(why, systemError());
    const char *name = beside.isEmpty() ? part.constData() : beside.constData();
    // AT_SYMLINK_NOFOLLOW sets the time of the link itself, not of its target.
    const bool done = !archive_entry_mtime_is_set(entry)
        || ::utimensat(folder, name, timesOf(entry).data(), AT_SYMLINK_NOFOLLOW) == 0 || fail(why, systemError());
    return finishAt(folder, part.constData(), beside, done, why);
}

bool TarWriter::makeHardLink(int folder, const QByteArray &part, const TarEntry &read, QString *why)
{
    QByteArray target;
    int parts = 0;
    // The link target is normalised like entry names, so it is relative to the target folder and
    // resolved through handles rather than by path.
    normalise(read.link, &target, &parts);
    const int slash = target.lastIndexOf('/');
    const QByteArray targetName = target.mid(slash + 1);
    const int targetFolder = folderHandle(target, std::max(slash, 0), why);
    if (targetFolder < 0)
        return false;
    struct stat info = {};
    QByteArray beside;
    bool done
        = ::fstatat(targetFolder, targetName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
    if (!done)
        fail(why, QStringLiteral("%1 is no file any more").arg(quoted(target)));
    else if (makeAt(part.constData(), &beside,
                 [&](const char *name) { return ::linkat(targetFolder, targetName.constData(), folder, name, 0); })
        != 0)
        done = fail(why, systemError());
    ::close(targetFolder);
    // Passing true makes finishAt() remove the name beside when the rename left both names on one
    // file.
    return done && finishAt(folder, part.constData(), beside, done, why, true);
}
