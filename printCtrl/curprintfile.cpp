/*
 * Storage for the shared label path that curprintfile.h declares extern.
 */
#include "curprintfile.h"

QString curPrintFilePath;
