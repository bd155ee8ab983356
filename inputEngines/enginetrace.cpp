/*
 * Defines the engine logging category, which shows warnings and above by default.
 */
#include "enginetrace.h"

Q_LOGGING_CATEGORY(lcEngine, "tevra.engine", QtWarningMsg)
