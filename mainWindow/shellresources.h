#ifndef SHELLRESOURCES_H
#define SHELLRESOURCES_H

// Registers the shell's compiled-in resources (":/image/...", ":/qss/..."), which live in a static library and
// so must be registered by the program (and by tests that use them) before first use.
void initShellResources();

class QIcon;
class QString;

// An icon of a resource picture, decoded once per run: pages that are built each time they open (the label editor
// above all) would otherwise decode their button pictures again every time.
QIcon resourceIcon(const QString &path);

#endif // SHELLRESOURCES_H
