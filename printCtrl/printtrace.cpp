/*
 * Defines the category; warning and higher messages show by default.
 */
#include "printtrace.h"

Q_LOGGING_CATEGORY(lcPrint, "tevra.print", QtWarningMsg)
