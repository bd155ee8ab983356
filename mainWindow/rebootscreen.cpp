#include "rebootscreen.h"

#include "commandrunner.h"
#include "mylog.h"
#include "shelltrace.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void showRebootScreen()
{
    MyLog::finishLog();

    auto *screen = new QWidget;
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
    screen->show();
    QCoreApplication::processEvents();

    CommandRunner *runner = CommandRunner::instance();
    runner->run(QStringLiteral("sync"), QStringList(), -1);
    const CommandRunner::Result reboot = runner->run(QStringLiteral("reboot"), QStringList(), -1);
    if (!reboot.ok())
        qCWarning(lcShell) << "reboot failed, exit" << reboot.exitCode << reboot.output;
}
