#ifndef INPUTTRACE_H
#define INPUTTRACE_H

#include <QLoggingCategory>

// Debug traces of this folder: off by default, on with QT_LOGGING_RULES="tevra.input.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcInput)

#endif // INPUTTRACE_H
