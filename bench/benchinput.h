#ifndef BENCHINPUT_H
#define BENCHINPUT_H

#include "inputcontext.h"
#include "keyboardinputwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// What the input benchmarks print of a series of times.
struct Figures
{
    double medianUs;
    double worstUs;
};

inline Figures figuresOf(std::vector<qint64> times)
{
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2] / 1000.0, times.back() / 1000.0 };
}

inline void report(const char *what, const Figures &figures, const char *target)
{
    std::printf("%-46s median %9.2f us   worst %9.2f us   %s\n", what, figures.medianUs, figures.worstUs, target);
}

// Nanoseconds of one call.
inline qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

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

#endif // BENCHINPUT_H
