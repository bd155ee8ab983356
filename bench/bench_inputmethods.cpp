// Times of the input-method engines: loading both Zhuyin dictionaries from the resources (as the Zhuyin method's
// creation does; target under 20 ms), syllable and follower lookups, and the Hangul composer's work for one typed
// letter and one Backspace (target under 2 ms a key). Median and worst of each.
//   bench_inputmethods [runs]
#include "engineresources.h"
#include "hangulcomposer.h"
#include "phrasedictionary.h"
#include "zhuyindictionary.h"
#include "zhuyinsyllabletable.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures
{
    double medianUs;
    double worstUs;
};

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
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2] / 1000.0, times.back() / 1000.0 };
}

void report(const char *what, const Figures &figures, const char *target)
{
    std::printf("%-46s median %9.2f us   worst %9.2f us   %s\n", what, figures.medianUs, figures.worstUs, target);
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 200;
    initInputEngineResources();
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
    return 0;
}
