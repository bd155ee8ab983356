/*
 * Finds message windows by object name among the application's top-level widgets, whether shown or
 * hidden.
 */
#include "messageprobe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

bool isMessage(const QWidget *widget)
{
    return widget->objectName() == QLatin1String("MyMessageBox");
}

} // namespace

QStringList MessageProbe::shown()
{
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Hidden windows and those without "contentLabel" give no text, though closeAll still
        // deletes them.
        if (isMessage(w) && w->isVisible())
            if (auto *label = w->findChild<QLabel *>(QStringLiteral("contentLabel")))
                texts << label->text();
    }
    return texts;
}

void MessageProbe::closeAll()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (isMessage(w))
            delete w;
    }
}

QStringList MessageProbe::take()
{
    // Texts are read first because the labels are deleted with their windows.
    const QStringList texts = shown();
    closeAll();
    return texts;
}
