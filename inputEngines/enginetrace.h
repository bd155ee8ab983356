#ifndef ENGINETRACE_H
#define ENGINETRACE_H

#include <QLoggingCategory>

// Debug traces of this folder: off by default, on with QT_LOGGING_RULES="tevra.engine.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcEngine)

#endif // ENGINETRACE_H
