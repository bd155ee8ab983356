#ifndef TARARCHIVECHECK_H
#define TARARCHIVECHECK_H

#include <QString>

// Reads a gzip-compressed tar archive (ustar, GNU and pax headers) in the program and tells whether unpacking it
// into a folder can write only inside that folder: no absolute name, no ".." part, no device node or other special
// file, no link leading outside. Link targets and the folders of every entry are followed through the archive's
// own symbolic links, as the unpacking would follow them. A damaged or unknown archive fails the check, and so does
// one GNU tar would read otherwise than the check (a file named as a folder, numbers or pax records it reads
// differently), a link over a folder or any entry over a link, a name, target or chain of links the system could not
// take, and one whose links cost more work to follow than its size allows.
class TarArchiveCheck
{
public:
    // problem (when not null) receives a short description of the first offending entry.
    static bool entriesStayInside(const QString &archivePath, QString *problem = nullptr);

private:
    TarArchiveCheck() = delete;
};

#endif // TARARCHIVECHECK_H
