/*
 * Defines the input trace category; only warnings and worse pass by default.
 */
#include "inputtrace.h"

Q_LOGGING_CATEGORY(lcInput, "tevra.input", QtWarningMsg)
