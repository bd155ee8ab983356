#ifndef EDITTRACE_H
#define EDITTRACE_H

#include <QLoggingCategory>

// Debug traces of this folder: off by default, on with QT_LOGGING_RULES="tevra.edit.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcEdit)

#endif // EDITTRACE_H
