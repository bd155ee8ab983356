/*
 * Defines the folder's trace category; debug traces stay off unless enabled.
 */
#include "edittrace.h"

Q_LOGGING_CATEGORY(lcEdit, "tevra.edit", QtWarningMsg)
