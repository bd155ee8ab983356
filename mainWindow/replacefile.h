#ifndef REPLACEFILE_H
#define REPLACEFILE_H

#include <QString>

// Copies source over target through a temporary file in target's folder that is then renamed over target, so
// that target holds either its old or its new content, never a part of it. A new target takes the source's
// permissions, an existing one keeps its own. False, with target unchanged, when anything fails.
bool replaceFile(const QString &source, const QString &target);

// Where a copy onto target writes, as cp does: the end of the chain of symbolic links at target (each followed as the
// system follows it), as a path without links. Empty when the chain does not end (a loop) or no folder holds its end.
QString copyDestination(const QString &target);

// Renames from over to (a file, a link, or a folder onto an empty one), in one step where the platform can.
bool renameOver(const QString &from, const QString &to);

#endif // REPLACEFILE_H
