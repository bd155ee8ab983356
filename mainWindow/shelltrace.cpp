/*
 * Defines the shell's logging category: messages below warnings stay off unless enabled.
 */
#include "shelltrace.h"

Q_LOGGING_CATEGORY(lcShell, "tevra.shell", QtWarningMsg)
