#ifndef SCENETRACE_H
#define SCENETRACE_H

#include <QLoggingCategory>

// Debug traces of this folder: off by default, on with QT_LOGGING_RULES="tevra.scene.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcScene)
// Commands a device root keeps from running: shown by default.
Q_DECLARE_LOGGING_CATEGORY(lcCommands)

#endif // SCENETRACE_H
