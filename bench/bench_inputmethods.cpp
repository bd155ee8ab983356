// Times of the input-method engines and of the Zhuyin and Korean input methods. Engines: loading both Zhuyin
// dictionaries from the resources (target under 20 ms), syllable and follower lookups, and the Hangul composer's
// work for one typed letter and one Backspace. Methods, typing into a focused line edit with the keyboard panel
// wired (the candidate bar is refilled, not painted): the Zhuyin method's creation, each key of a syllable, Space
// and a follower tap; Korean letters and Backspace in a 1,000-character field. Target under 2 ms a key. Median
// and worst of each.
//   QT_QPA_PLATFORM=offscreen bench_inputmethods [runs]
#include "benchinput.h"
#include "candidateslistwidget.h"
#include "engineresources.h"
#include "hangulcomposer.h"
#include "inputcontext.h"
#include "inputwidgetresources.h"
#include "keyboardform.h"
#include "keyboardinputwidget.h"
#include "phrasedictionary.h"
#include "zhuyindictionary.h"
#include "zhuyininputmethod.h"
#include "zhuyinsyllabletable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

Figures measure(int runs, const std::function<void()> &work)
{
    std::vector<qint64> times;
    times.reserve(size_t(runs));
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed());
    }
    return figuresOf(times);
}

// Every syllable and tone that has characters.
QStringList syllableInputs(const ZhuyinDictionary &dictionary)
{
    QStringList finals { QString() };
    for (char16_t first = 0x311A; first <= 0x3129; ++first) {
        finals << QString(QChar(first));
        for (char16_t second = 0x311A; second <= 0x3126 && first >= 0x3127; ++second)
            finals << QString(QChar(first)) + QChar(second);
    }
    QStringList inputs;
    for (int initial = 0; initial <= 21; ++initial) {
        for (const QString &final : qAsConst(finals)) {
            const QString syllable = (initial ? QString(QChar(char16_t(0x3104 + initial))) : QString()) + final;
            if (ZhuyinSyllableTable::syllableIndexOf(syllable) < 0)
                continue;
            for (QChar tone : QStringLiteral("\u0020\u02D9\u02CA\u02C7\u02CB")) {
                if (!dictionary.lookupWords(syllable + tone).isEmpty())
                    inputs << syllable + tone;
            }
        }
    }
    return inputs;
}

// A Zhuyin key as the key area sends it: key 0 and the letter or mark; Space with its key code.
void zhuyinKey(InputContext *context, const QString &key)
{
    if (key == QLatin1String(" "))
        context->currentInputMethod()->keyEvent(Qt::Key_Space, key, Qt::NoModifier);
    else
        context->currentInputMethod()->keyEvent(Qt::Key(0), key, Qt::NoModifier);
}

// Types each syllable, then Space and a tap on the first follower, runs times; one line per key. The very first
// key of the run is timed apart: it is the first to fill the candidate bar with Chinese glyphs.
void benchZhuyinKeys(InputContext *context, QLineEdit *edit, int runs)
{
    const auto tap = [context] { context->currentInputMethod()->chooseCandidate(0); };
    report("Zhuyin first key of the run (cold)",
        figuresOf({ timed([&] { zhuyinKey(context, QStringLiteral("\u3113")); }) }), "(once)");

    const QList<QPair<const char *, QString>> syllables { { "zhong", QStringLiteral("\u3113\u3128\u3125") },
        { "shi4", QStringLiteral("\u3115\u02CB") }, { "jian4", QStringLiteral("\u3110\u3127\u3122\u02CB") } };
    for (const auto &syllable : syllables) {
        const QString &keys = syllable.second;
        std::vector<std::vector<qint64>> keyTimes(size_t(keys.size()));
        std::vector<qint64> spaceTimes, tapTimes;
        for (int run = 0; run < runs; ++run) {
            context->currentInputMethod()->reset();
            edit->clear();
            for (int i = 0; i < keys.size(); ++i)
                keyTimes[size_t(i)].push_back(timed([&] { zhuyinKey(context, keys.mid(i, 1)); }));
            spaceTimes.push_back(timed([&] { zhuyinKey(context, QStringLiteral(" ")); }));
            tapTimes.push_back(timed(tap));
        }
        for (int i = 0; i < keys.size(); ++i)
            report(
                qPrintable(QStringLiteral("Zhuyin %1, key %2 of %3").arg(syllable.first).arg(i + 1).arg(keys.size())),
                figuresOf(keyTimes[size_t(i)]), "(target < 2000 us a key)");
        report(qPrintable(QStringLiteral("Zhuyin %1, Space").arg(syllable.first)), figuresOf(spaceTimes),
            "(target < 2000 us a key)");
        report(qPrintable(QStringLiteral("Zhuyin %1, follower tap").arg(syllable.first)), figuresOf(tapTimes),
            "(target < 2000 us a key)");
    }
}

// Types four letters and four Backspaces at the end of a 1,000-character field, runs times; then, for comparison,
// the field's own cost of the replacement a letter makes.
void benchHangulKeys(InputContext *context, QLineEdit *edit, int runs)
{
    QString field;
    while (field.size() < 1000)
        field += QStringLiteral("\uD55C\uAD6D\uC5B4 ");
    field.truncate(1000);
    edit->setText(field);
    const QString letters = QStringLiteral("\u3131\u314F\u3134\u314F"); // ends as two syllables
    const auto backspace = [context] {
        context->currentInputMethod()->keyEvent(Qt::Key_Backspace, QStringLiteral(" "), Qt::NoModifier);
    };
    std::vector<qint64> letterTimes, backspaceTimes;
    for (int run = 0; run < runs; ++run) {
        for (QChar letter : letters)
            letterTimes.push_back(
                timed([&] { context->currentInputMethod()->keyEvent(Qt::Key(0), QString(letter), Qt::NoModifier); }));
        for (int i = 0; i < letters.size(); ++i)
            backspaceTimes.push_back(timed(backspace));
    }
    report("Korean letter in a 1,000-character field", figuresOf(letterTimes), "(target < 2000 us a key)");
    report("Korean Backspace in a 1,000-character field", figuresOf(backspaceTimes), "(target < 2000 us a key)");
    if (edit->text() != field)
        std::printf("warning: the Korean keys did not leave the field as it was\n");

    // The same replacement of the character before the cursor, sent straight to the field.
    std::vector<qint64> fieldTimes;
    for (int run = 0; run < runs; ++run) {
        fieldTimes.push_back(timed([&] {
            QInputMethodEvent replace;
            replace.setCommitString(field.right(1), -1, 1);
            QCoreApplication::sendEvent(edit, &replace);
        }));
    }
    report("  the field alone: one character replaced", figuresOf(fieldTimes), "(for comparison)");
}

// The Zhuyin and Korean methods behind a focused line edit with the keyboard panel shown and wired.
int benchMethods(int runs)
{
    QTemporaryDir dir; // whatever the keyboard writes lands here
    QDir::setCurrent(dir.path());
    InputContext *context = InputContext::instance();
    QLineEdit edit;
    KeyboardInputWidget *panel = showPanelOverField(edit);
    if (!panel)
        return 1;

    report("Zhuyin method created (both dictionaries)", measure(std::min(runs, 50), [] { ZhuyinInputMethod method; }),
        "(target < 20000 us)");

    panel->keyboardForm()->setLanguage(InputContext::Zhuyin);
    benchZhuyinKeys(context, &edit, runs);
    panel->keyboardForm()->setLanguage(InputContext::Korean);
    benchHangulKeys(context, &edit, runs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 200;
    initInputEngineResources();
    initInputWidgetResources();
    const QString zhuyinPath = QStringLiteral(":/dict/dict_zhuyin.dat");
    const QString phrasePath = QStringLiteral(":/dict/dict_phrases.dat");

    report("Zhuyin creation: both dictionaries loaded",
        measure(runs,
            [&] {
                ZhuyinDictionary zhuyin;
                PhraseDictionary phrases;
                if (zhuyin.readFromFile(zhuyinPath, false))
                    phrases.readFromFile(phrasePath, false);
            }),
        "(target < 20000 us)");

    ZhuyinDictionary zhuyin;
    PhraseDictionary phrases;
    zhuyin.readFromFile(zhuyinPath, false);
    phrases.readFromFile(phrasePath, false);

    const QStringList syllables = syllableInputs(zhuyin);
    int index = 0;
    report(qPrintable(QStringLiteral("syllable lookup (%1 syllables and tones)").arg(syllables.size())),
        measure(qMax(runs, syllables.size()), [&] { zhuyin.lookupWords(syllables.at(index++ % syllables.size())); }),
        "(target < 2000 us a key)");

    const WordDictionary::Row keys = phrases.rows().value(0);
    index = 0;
    report(qPrintable(QStringLiteral("follower lookup (%1 keys)").arg(keys.size())),
        measure(qMax(runs, keys.size()),
            [&] { phrases.lookupWords(QString(QChar(keys.at(index++ % qMax(1, keys.size()))))); }),
        "(target < 2000 us a key)");

    // The Korean method joins the character before the cursor with the typed letter, and on Backspace splits the
    // two characters before the cursor and joins them again without their last letter: the composer sees at most
    // two characters of the field, whatever its length.
    const QString letters = QStringLiteral("\u3131\u314F\u3134\u314F\u3147\u3157\u314F\u3131\u3145");
    QString field;
    for (int i = 0; field.size() < 1000; ++i)
        field
            = field.left(field.size() - 1) + HangulComposer::joinJamo(field.right(1) + letters.at(i % letters.size()));
    index = 0;
    report("Hangul letter in a 1,000-character field",
        measure(qMax(runs, 1000),
            [&] {
                const QString joined = HangulComposer::joinJamo(field.right(1) + letters.at(index++ % letters.size()));
                Q_UNUSED(joined)
            }),
        "(target < 2000 us a key)");
    report("Hangul Backspace in a 1,000-character field",
        measure(qMax(runs, 1000),
            [&] {
                QString split = HangulComposer::splitSyllables(field.right(2));
                split.chop(1);
                const QString joined = HangulComposer::joinJamo(split);
                Q_UNUSED(joined)
            }),
        "(target < 2000 us a key)");
    return benchMethods(runs);
}
