#ifndef SHELLRESOURCES_H
#define SHELLRESOURCES_H

// Registers the shell's compiled-in resources (":/image/...", ":/qss/..."), which live in a static library and
// so must be registered by the program (and by tests that use them) before first use.
void initShellResources();

#endif // SHELLRESOURCES_H
