#ifndef NETWORKTRACE_H
#define NETWORKTRACE_H

#include <QLoggingCategory>

// Debug traces of this folder: off by default, on with QT_LOGGING_RULES="tevra.network.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)

#endif // NETWORKTRACE_H
