#include "rebootscreen.h"

#include "commandrunner.h"
#include "mylog.h"
#include "shelltrace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

void showRebootScreen()
{
    MyLog::finishLog();

    // Frameless over the whole primary screen and above every other window, whatever the window system makes of
    // a top-level window, so that nothing can be worked on behind it.
    auto *screen = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    screen->setStyleSheet(QStringLiteral("QWidget{background-color:rgb(235,235,235);}"));
    auto *label = new QLabel(screen);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(40);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setText(QCoreApplication::translate("SystemSet", "System is rebooting..."));
    auto *layout = new QVBoxLayout(screen);
    layout->addStretch(1);
    layout->addWidget(label);
    layout->addStretch(1);
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screen->setGeometry(primary->geometry());
    screen->show();
    screen->activateWindow();
    QCoreApplication::processEvents();

    CommandRunner *runner = CommandRunner::instance();
    runner->run(QStringLiteral("sync"), QStringList(), -1);
    const CommandRunner::Result reboot = runner->run(QStringLiteral("reboot"), QStringList(), -1);
    if (!reboot.ok())
        qCWarning(lcShell) << "reboot failed, exit" << reboot.exitCode << reboot.output;
}
