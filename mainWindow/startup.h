#ifndef STARTUP_H
#define STARTUP_H

#include <QString>

#include <memory>

class QApplication;
class Mainwindow;

// The start-up sequence of the program, shared by main() and the start-up benchmark.

// Registers the compiled-in resources (translations, images, style sheets, the keyboard's) of the static libraries.
void initApplicationResources();

// The application font family list chosen by the path of the language file.
QString applicationFontFamilies(const QString &languageFile);

// Runs every start-up step after the application object exists, up to the main window with the last label
// loaded; the window is not shown yet.
std::unique_ptr<Mainwindow> startApplication(QApplication &app);

// Shows and activates the main window; messages shown during start-up stay above it.
void showMainWindow(Mainwindow &window);

#endif // STARTUP_H
