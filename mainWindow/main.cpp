/*
 * Prepares the resources, builds the main window through start-up, shows it and runs the event
 * loop.
 */
#include "mainwindow.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    initApplicationResources();
    QApplication app(argc, argv);
    std::unique_ptr<Mainwindow> window = startApplication(app);
    showMainWindow(*window);
    return app.exec();
}
