#ifndef BENCHINPUTFIELD_H
#define BENCHINPUTFIELD_H

#include "inputcontext.h"
#include "keyboardinputwidget.h"

#include <QApplication>
#include <QLineEdit>

// Shows and focuses the input benchmarks' line edit and brings up the keyboard panel over it, as a tap into the
// field does. The offscreen platform activates every window it shows, the panel included, which would take the
// focus from the field; a real window system honours the panel's Qt::WindowDoesNotAcceptFocus. Focus tracking is
// not what the benchmarks measure, so it is switched off. Answers the panel, or null when it did not show.
inline KeyboardInputWidget *showPanelOverField(QLineEdit &edit)
{
    InputContext *context = InputContext::instance();
    edit.show();
    edit.activateWindow();
    while (!edit.hasFocus())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    context->showInputPanel();
    KeyboardInputWidget *panel = context->inputPanel();
    if (!panel || !panel->isVisible())
        return nullptr;
    QObject::disconnect(qApp, &QApplication::focusChanged, context, nullptr);
    qApp->removeEventFilter(context);
    QCoreApplication::processEvents();
    return panel;
}

#endif // BENCHINPUTFIELD_H
