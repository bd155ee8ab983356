// Pinyin typing speed: types "s" (the spelling with the most candidates), "zh" and "zhonghuarenmingongheguo"
// letter by letter on the Chinese key area into a focused line edit, with the panel shown, and prints each key's
// median and worst time from the tap until the method has updated the field and the candidate bar has painted.
// The worst key should stay under one frame (16 ms).
// Run: QT_QPA_PLATFORM=offscreen ./bench/bench_pinyin [rounds]

#include "benchinput.h"
#include "candidateslistwidget.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "myvicetoolbutton.h"
#include "qabstractinputmethod.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    initInputWidgetResources();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 30;
    QTemporaryDir dir; // the dictionary copy lands in the working folder
    QDir::setCurrent(dir.path());

    InputContext *context = InputContext::instance();
    QLineEdit edit;
    KeyboardInputWidget *panel = showPanelOverField(edit);
    if (!panel)
        return 1;

    KeyboardForm *form = panel->keyboardForm();
    form->setLanguage(InputContext::Chinese);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    CandidatesListWidget *bar = panel->candidatesList();
    if (!panel->isVisible() || !bar->isVisible())
        return 1;
    const auto key = [form](QChar letter) -> MyViceToolButton * {
        for (MyViceToolButton *button : form->keyButtons())
            if (button->text() == QString(letter))
                return button;
        return nullptr;
    };

    QTextStream out(stdout);
    double worstOfAll = 0;
    for (const QString &spelling :
        { QStringLiteral("s"), QStringLiteral("zh"), QStringLiteral("zhonghuarenmingongheguo") }) {
        QVector<QVector<double>> times(spelling.size());
        QVector<int> counts(spelling.size());
        for (int round = 0; round < rounds; ++round) {
            context->currentInputMethod()->reset();
            edit.clear();
            QCoreApplication::processEvents();
            for (int i = 0; i < spelling.size(); ++i) {
                MyViceToolButton *button = key(spelling.at(i));
                QElapsedTimer timer;
                timer.start();
                button->click();
                bar->repaint();
                times[i] << timer.nsecsElapsed() / 1e6;
                counts[i] = bar->candidates().size();
            }
        }
        out << "\"" << spelling << "\", " << rounds << " rounds (ms)\n";
        out << qSetFieldWidth(26) << Qt::left << "typed" << qSetFieldWidth(12) << "median"
            << "worst"
            << "candidates" << qSetFieldWidth(0) << "\n";
        for (int i = 0; i < spelling.size(); ++i) {
            std::sort(times[i].begin(), times[i].end());
            worstOfAll = std::max(worstOfAll, times[i].last());
            out << qSetFieldWidth(26) << spelling.left(i + 1) << qSetFieldWidth(12)
                << QString::number(times[i].at(times[i].size() / 2), 'f', 2) << QString::number(times[i].last(), 'f', 2)
                << counts[i] << qSetFieldWidth(0) << "\n";
        }
    }
    out << "worst key: " << QString::number(worstOfAll, 'f', 2) << " ms (goal: under 16 ms)\n";
    return 0;
}
