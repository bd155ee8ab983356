#ifndef SHELLTRACE_H
#define SHELLTRACE_H

#include <QLoggingCategory>

// Debug traces of this folder: off by default, on with QT_LOGGING_RULES="tevra.shell.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcShell)

#endif // SHELLTRACE_H
