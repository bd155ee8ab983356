/*
 * Defines the folder's trace category; only warnings and above are logged by default.
 */
#include "networktrace.h"

Q_LOGGING_CATEGORY(lcNetwork, "tevra.network", QtWarningMsg)
