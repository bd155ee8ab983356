#ifndef PRINTTRACE_H
#define PRINTTRACE_H

#include <QLoggingCategory>

// Debug traces of this folder: off by default, on with QT_LOGGING_RULES="tevra.print.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcPrint)

#endif // PRINTTRACE_H
