#ifndef SHELLRESOURCES_H
#define SHELLRESOURCES_H

// Registers the shell's compiled-in resources (":/image/...", ":/qss/..."), which live in a static library and
// so must be registered by the program (and by tests that use them) before first use.
void initShellResources();

class QIcon;
class QPixmap;
class QString;

// A resource picture (the program's own pictures are PNG files), read as PNG straight away and kept in the pixmap
// cache like QPixmap(path). Reading a picture by name alone makes Qt ask every image plugin whether it knows the
// file, which loads them all at the first picture of a run.
QPixmap resourcePixmap(const QString &path);

// An icon of a resource picture, decoded once per run: pages that are built each time they open (the label editor
// above all) would otherwise decode their button pictures again every time.
QIcon resourceIcon(const QString &path);

#endif // SHELLRESOURCES_H
