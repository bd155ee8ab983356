/*
 * Defines both logging categories with their default minimum levels.
 */
#include "scenetrace.h"

Q_LOGGING_CATEGORY(lcScene, "tevra.scene", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCommands, "tevra.commands", QtInfoMsg)
