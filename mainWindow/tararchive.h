#ifndef TARARCHIVE_H
#define TARARCHIVE_H

#include <QString>

class PlannedTree;

// Unpacks a gzip-compressed tar archive (ustar, GNU, pax) read with libarchive (TarReader), the one reader that both
// judges the entries and gives them to the writer (TarWriter). The first pass reads every header and every file's data
// and judges it; only when all pass is the archive read again and written, so a refused archive writes nothing.
// Refused:
// - an absolute name, a ".." part, or a name or link target the system could not take whole;
// - anything but regular files, folders, symbolic links and hard links (devices, FIFOs, sockets);
// - an entry below a link or a file, of the archive or already in the folder;
// - an entry that would replace a folder, or a folder that would replace anything but a folder, or anything that would
//   replace a special file; a file or a link replaces a file or a link (of the archive or already in the folder), and
//   what comes after sees the new one;
// - a hard link to anything but an earlier regular file of the archive (one to itself is skipped);
// - a symbolic link whose target is empty, absolute, holds ".." after a name, or climbs more ".." steps than the
//   link lies deep, so that no chain of links leads outside;
// - a file of a negative size, larger than the system's files, or whose data (a sparse map) reaches past its declared
//   size or goes back;
// - more than the budget of the PlannedTree it is judged against lets it hold: names, what the writer keeps for each
//   entry that writes ("./" and hard links to themselves cost nothing), and each header as libarchive holds it
//   (extended records, a sparse map), refused before libarchive holds it.
// The folder is an absolute path without links: it is opened as it stands, never through a link, so that an unpack
// writes into the very folder that was judged or fails. See TarWriter for how entries are written.
class TarArchive
{
public:
    // Judges every entry of the archive for an unpack into folder (a path without links); an empty folder judges the
    // archive alone, by the rules that need no disk. problem (when not null) receives a short description naming the
    // offending entry.
    static bool check(const QString &archive, const QString &folder, QString *problem = nullptr);
    // Judges the archive for an unpack into folder (which must exist) as tree plans that folder, and enters what it
    // would write into tree, so that what is judged next sees it (after a refusal, the tree is of no further use).
    static bool check(const QString &archive, const QString &folder, PlannedTree &tree, QString *problem = nullptr);
    // Judges the archive against folder (which must exist) and, when it passes, writes every entry there. False when
    // the archive was refused or an entry could not be written; problem as for check().
    static bool unpack(const QString &archive, const QString &folder, QString *problem = nullptr);

private:
    TarArchive() = delete;
};

#endif // TARARCHIVE_H
