#ifndef CURPRINTFILE_H
#define CURPRINTFILE_H

#include <QString>

// Path of the label loaded for printing; empty until the main window loads one. Only the main window writes it.
extern QString curPrintFilePath;

#endif // CURPRINTFILE_H
