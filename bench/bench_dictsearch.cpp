// Japanese dictionary search speed and the generator's cost: runs the generator (kjdcgen) once into a temporary
// folder and reports its time and peak memory, prints the built-in images' sizes, then types 1,000 readings key by
// key as the engine and the clause converter search them: per key a prefix search of slots 0 to 3 fetching up to
// 100 words with their texts, and an exact search of slots 4 to 6 fetching all words. Prints the median, 99th
// percentile and worst time per key.
// Goals: per key under 3 ms at the 99th percentile; generation under 20 s and 1 GiB; images under 5 MB in all.
// Run: ./bench/bench_dictsearch [readings]

#include "dictionarysearchcore.h"
#include "kanjiimages.h"
#include "kjdcgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct SlotSetting
{
    int slot;
    int base;
    int high;
};

QByteArray toUtf16Be(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes + QByteArray(2, '\0');
}

// One search set with its caches, kept from key to key as the dictionary front keeps them.
class Searcher
{
public:
    explicit Searcher(const QVector<SlotSetting> &settings)
        : m_context(new SearchContext())
        , m_condition(new SearchCondition())
        , m_set(new DictionarySet())
        , m_caches(new SearchCache[DscSlotCount]())
    {
        m_set->rules = kanjiBuiltinImage(KanjiRuleImage).data;
        for (const SlotSetting &s : settings) {
            DictionarySlot &slot = m_set->dictionaries[s.slot];
            slot.image = kanjiBuiltinImage(s.slot).data;
            slot.baseFrequency = quint16(s.base);
            slot.highFrequency = quint16(s.high);
            slot.cache = &m_caches[s.slot];
        }
    }

    // Words fetched with both texts.
    int run(quint8 operation, const QByteArray &key, int limit)
    {
        std::memset(m_condition.get(), 0, sizeof(SearchCondition));
        m_condition->operation = operation;
        m_condition->order = DscByFrequency;
        m_condition->set = m_set.get();
        m_condition->key = reinterpret_cast<const quint8 *>(key.constData());
        std::memcpy(&m_context->set, m_set.get(), sizeof(DictionarySet));
        if (dscSearchWords(m_context.get(), m_condition.get()) != 1)
            return 0;
        int words = 0;
        FoundWord word;
        quint8 buffer[DscTextBytes];
        while (words < limit) {
            dscInitFoundWord(&word);
            if (dscNextWord(m_context.get(), m_condition.get(), &word) != 1)
                break;
            dscReadingText(m_context.get(), &word, buffer, sizeof buffer);
            dscCandidateText(m_context.get(), &word, buffer, sizeof buffer);
            ++words;
        }
        return words;
    }

private:
    std::unique_ptr<SearchContext> m_context;
    std::unique_ptr<SearchCondition> m_condition;
    std::unique_ptr<DictionarySet> m_set;
    std::unique_ptr<SearchCache[]> m_caches;
};

double percentile(QVector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    if (values.isEmpty())
        return 0;
    const int index = std::min(int(values.size()) - 1, int(p * (values.size() - 1) + 0.5));
    return values.at(index);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int readingCount = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 1000;

    // The generator as the build runs it.
    QTemporaryDir out;
    QElapsedTimer timer;
    timer.start();
    QProcess generator;
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    generator.start(QStringLiteral(KJDCGEN_TOOL),
        { QStringLiteral("--ipadic"), QStringLiteral(IPADIC_FOLDER), QStringLiteral("--out"), out.path() });
    if (!generator.waitForFinished(-1) || generator.exitCode() != 0) {
        std::fprintf(stderr, "the generator failed\n");
        return 1;
    }
    const qint64 generatorMs = timer.elapsed();
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("generator: %lld ms (goal < 20000), peak memory %.1f MiB (goal < 1024)\n", generatorMs,
        usage.ru_maxrss / 1024.0);
    std::printf("%s", generator.readAllStandardOutput().constData());

    qint64 total = 0;
    for (int i = 0; i < KanjiImageCount; ++i) {
        const KanjiImage image = kanjiBuiltinImage(i);
        if (!image.data) {
            std::fprintf(stderr, "built-in image %d missing\n", i);
            return 1;
        }
        std::printf("image %d: %u bytes\n", i, image.size);
        total += image.size;
    }
    std::printf("images: %lld bytes in all (goal < 5,000,000)\n", total);

    // Readings spread over the whole independent-word dictionary.
    kjdc::GeneratedDictionaries dictionaries;
    QString error;
    if (!kjdc::generateDictionaries(QStringLiteral(IPADIC_FOLDER), &dictionaries, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QSet<QString> distinct;
    for (const kjdc::Word &w : dictionaries.slotWords.words[5])
        distinct.insert(w.reading);
    QStringList all(distinct.cbegin(), distinct.cend());
    std::sort(all.begin(), all.end());
    QStringList readings;
    const double step = double(all.size()) / readingCount;
    for (int i = 0; i < readingCount && i * step < all.size(); ++i)
        readings.append(all.at(int(i * step)));

    Searcher prediction({ { 0, 100, 400 }, { 1, 100, 400 }, { 2, 245, 245 }, { 3, 100, 244 } });
    Searcher stems({ { 4, 0, 10 }, { 5, 400, 500 } });
    Searcher endings({ { 6, 400, 500 } });
    QVector<double> perKey;
    qint64 words = 0;
    for (const QString &reading : readings) {
        for (int n = 1; n <= reading.size(); ++n) {
            const QByteArray key = toUtf16Be(reading.left(n));
            QElapsedTimer keyTimer;
            keyTimer.start();
            words += prediction.run(DscPrefix, key, 100);
            words += stems.run(DscExact, key, 1000);
            words += endings.run(DscExact, key, 1000);
            perKey.append(keyTimer.nsecsElapsed() / 1e6);
        }
    }
    std::printf("%d readings, %d keys, %lld words fetched: per key median %.3f ms, 99th percentile %.3f ms (goal < "
                "3), worst %.3f ms\n",
        int(readings.size()), int(perKey.size()), words, percentile(perKey, 0.5), percentile(perKey, 0.99),
        percentile(perKey, 1.0));
    return 0;
}
