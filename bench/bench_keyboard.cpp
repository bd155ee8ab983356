// A shift press and a language switch rebuild every character key of the keyboard. Per layout, times both from
// the click until the new keys are laid out and painted (deferred deletions done, key area grabbed), and prints
// the median and the worst. The median should stay under one frame (16 ms).
// Run: QT_QPA_PLATFORM=offscreen ./bench/bench_keyboard [rounds]

#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "languagebtn.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>

namespace {

// Until the rebuilt keys show: old keys deleted, layout activated, new keys shown, form painted.
double finishRebuild(KeyboardForm *form, QElapsedTimer &timer)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    form->grab();
    return timer.nsecsElapsed() / 1e6;
}

struct Figures
{
    double median = 0;
    double worst = 0;
};

Figures figures(QVector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return { samples.at(samples.size() / 2), samples.last() };
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    initInputWidgetResources();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 30;

    KeyboardInputWidget panel;
    panel.setNumberPadMode(false);
    panel.show();
    KeyboardForm *form = panel.keyboardForm();
    QToolButton *shift = form->functionKey(KeyboardForm::FunctionKey::Shift);
    const QList<QAction *> menu = form->languageButton()->actions();
    QAction *english = menu.at(1);
    QElapsedTimer timer;
    english->trigger();
    finishRebuild(form, timer);

    QTextStream out(stdout);
    // The keyboard is as wide as a screen narrower than 1200 (offscreen: 800).
    out << "keyboard rebuilds at " << panel.width() << " x " << panel.height() << ", " << rounds
        << " rounds each (ms)\n";
    out << qSetFieldWidth(14) << Qt::left << "layout" << qSetFieldWidth(12) << "shift med"
        << "shift worst"
        << "switch med"
        << "switch worst" << qSetFieldWidth(0) << "\n";
    const QMetaEnum names = QMetaEnum::fromType<InputContext::LanguageMode>();
    double worstMedian = 0;
    for (QAction *entry : menu) {
        QVector<double> shiftTimes;
        QVector<double> switchTimes;
        for (int i = 0; i < rounds; ++i) {
            // From another layout to this one, as the operator does it from the menu.
            (entry == english ? menu.at(2) : english)->trigger();
            finishRebuild(form, timer);
            timer.start();
            entry->trigger();
            switchTimes << finishRebuild(form, timer);
            timer.start();
            shift->click();
            shiftTimes << finishRebuild(form, timer);
        }
        const Figures s = figures(shiftTimes);
        const Figures l = figures(switchTimes);
        worstMedian = std::max({ worstMedian, s.median, l.median });
        out << qSetFieldWidth(14) << names.valueToKey(form->language()) << qSetFieldWidth(12)
            << QString::number(s.median, 'f', 2) << QString::number(s.worst, 'f', 2)
            << QString::number(l.median, 'f', 2) << QString::number(l.worst, 'f', 2) << qSetFieldWidth(0) << "\n";
    }
    out << "largest median: " << QString::number(worstMedian, 'f', 2) << " ms (goal: under 16 ms)\n";
    return 0;
}
