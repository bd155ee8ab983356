/*
 * Converts a kana reading into kanji clauses and whole sentences, using a KanjiDictionary's
 * searches and its part-of-speech connection matrix. stems finds words that read exactly as a
 * stretch, and endingPatterns builds the endings for each tail of a stretch, also chained from
 * shorter ones. addClausesOf joins stems with endings wherever the matrix allows, giving either a
 * full sorted list (clauseCandidates) or only the best clause (convertSentence). convertSentence
 * chains best clauses left to right, keeping the best-scoring sentence for each end position.
 * Results are cached per reading until attachDictionary, which must come first, swaps the
 * dictionary.
 */
#include "kanjiclauseconverterjajp.h"

#include "kanjidictionary.h"

#include <QBitArray>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <private/qobject_p.h>

namespace {

// Charged once per clause, so when the other scores tie, a sentence with fewer clauses wins.
const int ClauseCost = -1000;
// Score of a reading left unconverted: 3 characters give -3003.
const int FallbackCostPerCharacter = -1001;
// Starting bar that a stem's frequency must beat when only the best clause is kept.
const int EndingThresholdStart = -2000;
// In unique mode, fetching stems stops at the first word that scores below this.
const int UniqueStemCutOff = 400;
// A start stops trying shorter clauses once the end position already holds a sentence no more than
// 399 below the sentence before that start.
const int PruningMargin = -399;
// A clause spans at most 20 characters; clauseCandidates refuses readings over 50.
const int LongestClause = 20;
const int LongestInput = 50;
// A tail keeps at most this many ending patterns, the first found.
const int MostPatternsPerTail = 256;

// Part-of-speech kinds of the dictionary front.
const int KindLastClauseEnd = 0;
const int KindSingleClauseEnd = 1;
const int KindInnerClauseEnd = 2;
const int KindDefault = 6;

// Left goes in the high 32 bits and right in the low 32; the unsigned casts keep a negative right
// from spilling into the high half.
quint64 pairKey(const PartOfSpeechPair &pair)
{
    return (quint64(quint32(pair.left)) << 32) | quint32(pair.right);
}

} // namespace

class KanjiClauseConverterJAJPPrivate : public QObjectPrivate
{
    Q_DECLARE_PUBLIC(KanjiClauseConverterJAJP)

public:
    using WordCache = QMap<QString, QList<KanjiWord>>;

    // A dictionary and more than one connection row are needed before converting.
    bool usable() const { return !dictionary.isNull() && connection.size() > 1; }
    bool connectable(int right, int left) const;
    QList<KanjiWord> stems(const QString &reading, bool all);
    QList<KanjiWord> endingPatterns(const QString &reading);
    QList<KanjiWord> exactWords(const QString &reading);
    bool addClausesOf(const QString &reading, const PartOfSpeechPair &terminal, bool all, QList<KanjiClause> &list);
    static bool addClause(QList<KanjiClause> &list, const KanjiClause &clause, bool all);
    KanjiWord fallbackWord(const QString &reading) const;

    // Caches keyed by reading: stems in unique mode, stems in all mode, and ending patterns per
    // tail.
    WordCache uniqueStems;
    WordCache allStems;
    WordCache endings;
    // One row per left part of speech of the following word, one bit per right part of speech of
    // the word before.
    QList<QBitArray> connection;
    QPointer<KanjiDictionary> dictionary;
    PartOfSpeechPair defaultPartOfSpeech;
    PartOfSpeechPair lastClauseEnd;
    PartOfSpeechPair singleClauseEnd;
    PartOfSpeechPair innerClauseEnd;
};

bool KanjiClauseConverterJAJPPrivate::connectable(int right, int left) const
{
    // Any index outside the matrix counts as not connectable.
    if (left < 0 || left >= connection.size())
        return false;
    const QBitArray &row = connection.at(left);
    return right >= 0 && right < row.size() && row.testBit(right);
}

// Every word of an exact search of the ending slot, which the caller has set.
QList<KanjiWord> KanjiClauseConverterJAJPPrivate::exactWords(const QString &reading)
{
    QList<KanjiWord> words;
    // Any search result other than 1 gives no words.
    if (dictionary->startSearch(0, 0, reading) != 1)
        return words;
    while (const QSharedPointer<KanjiWord> word = dictionary->fetchFoundWord())
        words.append(*word);
    return words;
}

QList<KanjiWord> KanjiClauseConverterJAJPPrivate::stems(const QString &reading, bool all)
{
    if (reading.isEmpty())
        return {};
    // The two modes keep separate lists, because unique mode drops words.
    WordCache &cache = all ? allStems : uniqueStems;
    const auto cached = cache.constFind(reading);
    if (cached != cache.constEnd())
        return cached.value();

    // The dictionary's slots are shared with endingPatterns, so each search sets them afresh.
    dictionary->clearDictionarySlots();
    dictionary->clearApproximations();
    dictionary->setDictionarySlot(4, 0, 10);
    dictionary->setDictionarySlot(5, 400, 500);
    dictionary->setDictionarySlot(-1, 500, 500);
    dictionary->setDictionarySlot(-2, 600, 600);
    QList<KanjiWord> words;
    if (dictionary->startSearch(0, 0, reading) == 1) {
        while (const QSharedPointer<KanjiWord> word = dictionary->fetchFoundWord()) {
            // Only words whose reading matches exactly are taken.
            if (word->reading != reading)
                continue;
            if (all) {
                words.append(*word);
                continue;
            }
            // Unique mode keeps the first word of each right part of speech.
            bool known = false;
            for (const KanjiWord &taken : qAsConst(words))
                known = known || taken.partOfSpeech.right == word->partOfSpeech.right;
            if (!known)
                words.append(*word);
            // The cut-off is checked after the word is considered, so the first low-scoring word
            // may still be kept.
            if (word->frequency < UniqueStemCutOff)
                break;
        }
    }
    // So every non-empty reading has at least one stem: the unconverted reading.
    words.append(fallbackWord(reading));
    cache.insert(reading, words);
    return words;
}

QList<KanjiWord> KanjiClauseConverterJAJPPrivate::endingPatterns(const QString &reading)
{
    const auto cached = endings.constFind(reading);
    if (cached != endings.constEnd())
        return cached.value();

    dictionary->clearDictionarySlots();
    dictionary->clearApproximations();
    // Ending searches use their own slot; tails are then built shortest first, so every shorter
    // tail is cached before a longer one chains onto it.
    dictionary->setDictionarySlot(6, 400, 500);
    const int length = reading.size();
    for (int start = length - 1; start >= 0; --start) {
        const QString tail = reading.mid(start);
        // Tails cached earlier are kept as they are, empty ones included.
        if (endings.contains(tail))
            continue;
        QList<KanjiWord> patterns = exactWords(tail);
        // Dictionary endings beyond 256 are dropped before any chaining.
        if (patterns.size() > MostPatternsPerTail)
            patterns.erase(patterns.begin() + MostPatternsPerTail, patterns.end());
        // A combined pattern always reads as the whole tail: one whose parts of speech the list already holds
        // with that text would only repeat a clause.
        QSet<quint64> combined;
        for (const KanjiWord &pattern : qAsConst(patterns)) {
            if (pattern.candidate == tail)
                combined.insert(pairKey(pattern.partOfSpeech));
        }
        // Chains a dictionary word for reading[start, end) onto each cached pattern of the rest;
        // for "abc" that is "ab" with the patterns of "c", then "a" with those of "bc".
        for (int end = length - 1; end > start && patterns.size() < MostPatternsPerTail; --end) {
            const QList<KanjiWord> following = endings.value(reading.mid(end));
            if (following.isEmpty())
                continue;
            const QList<KanjiWord> middle = exactWords(reading.mid(start, end - start));
            for (const KanjiWord &word : middle) {
                for (const KanjiWord &next : following) {
                    // A joint is made only where the middle word's right side may precede the
                    // pattern's left side; the chain keeps the outer two sides.
                    if (!connectable(word.partOfSpeech.right, next.partOfSpeech.left))
                        continue;
                    const PartOfSpeechPair pair(word.partOfSpeech.left, next.partOfSpeech.right);
                    if (combined.contains(pairKey(pair)))
                        continue;
                    combined.insert(pairKey(pair));
                    // A chained pattern shows the tail's own text and scores 0.
                    patterns.append(KanjiWord(0, tail, tail, pair, 0, 0));
                    if (patterns.size() == MostPatternsPerTail)
                        break;
                }
                if (patterns.size() == MostPatternsPerTail)
                    break;
            }
        }
        endings.insert(tail, patterns);
    }
    // The entry for the whole reading, empty when nothing matched.
    return endings.value(reading);
}

// In all mode, inserts by descending frequency after equal entries. Otherwise it prepends only a
// clause that scores above the current first, so the first is always the best; e.g. with the first
// at -500, a clause at -500 is rejected and one at -400 is taken.
bool KanjiClauseConverterJAJPPrivate::addClause(QList<KanjiClause> &list, const KanjiClause &clause, bool all)
{
    if (list.isEmpty()) {
        list.append(clause);
        return true;
    }
    if (all) {
        int at = 0;
        while (at < list.size() && list.at(at).frequency >= clause.frequency)
            ++at;
        list.insert(at, clause);
        return true;
    }
    if (clause.frequency <= list.first().frequency)
        return false;
    list.prepend(clause);
    return true;
}

bool KanjiClauseConverterJAJPPrivate::addClausesOf(
    const QString &reading, const PartOfSpeechPair &terminal, bool all, QList<KanjiClause> &list)
{
    bool added = false;
    // First, the whole reading as one stem.
    for (const KanjiWord &stem : stems(reading, all)) {
        // The stem's right side must connect to the terminal's left; addClause comes first in the
        // || so it always runs.
        if (connectable(stem.partOfSpeech.right, terminal.left))
            added = addClause(list, KanjiClause(reading, stem), all) || added;
    }
    // A single character has no split point.
    if (reading.size() <= 1)
        return added;

    // In unique mode the bar rises to the frequency of the last stem that produced a better
    // clause, so weaker stems are skipped.
    int threshold = EndingThresholdStart;
    for (int split = 1; split < reading.size(); ++split) {
        const QList<KanjiWord> patterns = endingPatterns(reading.mid(split));
        if (patterns.isEmpty())
            continue;
        const QList<KanjiWord> heads = stems(reading.left(split), all);
        for (const KanjiWord &stem : heads) {
            if (!all && stem.frequency <= threshold)
                continue;
            for (const KanjiWord &pattern : patterns) {
                // Both joints must connect: stem to ending, and ending to terminal.
                if (!connectable(stem.partOfSpeech.right, pattern.partOfSpeech.left)
                    || !connectable(pattern.partOfSpeech.right, terminal.left))
                    continue;
                // The candidate is the stem's text plus the ending's, scored by the stem alone,
                // and spans from the stem's left side to the ending's right side.
                KanjiClause clause(reading,
                    KanjiWord(stem.id, stem.candidate + pattern.candidate, reading,
                        PartOfSpeechPair(stem.partOfSpeech.left, pattern.partOfSpeech.right), stem.frequency, 0));
                // Attribute 1 marks a stem with an ending; whole-reading stems keep 0.
                clause.attribute = 1;
                if (addClause(list, clause, all)) {
                    added = true;
                    threshold = stem.frequency;
                }
            }
        }
    }
    return added;
}

// The reading itself as a word, scored by its length.
KanjiWord KanjiClauseConverterJAJPPrivate::fallbackWord(const QString &reading) const
{
    // E.g. a 4-character reading scores -4004.
    return KanjiWord(0, reading, reading, defaultPartOfSpeech, FallbackCostPerCharacter * reading.size(), 0);
}

KanjiClauseConverterJAJP::KanjiClauseConverterJAJP(QObject *parent)
    : QObject(*new KanjiClauseConverterJAJPPrivate, parent)
{
}

KanjiClauseConverterJAJP::~KanjiClauseConverterJAJP() = default;

void KanjiClauseConverterJAJP::attachDictionary(KanjiDictionary *dictionary)
{
    Q_D(KanjiClauseConverterJAJP);
    // The caches are dropped because their words came from the previous dictionary; a null
    // dictionary leaves the converter unusable but keeps the old parts of speech.
    d->connection = dictionary ? dictionary->connectionRows() : QList<QBitArray>();
    d->dictionary = dictionary;
    d->uniqueStems.clear();
    d->allStems.clear();
    d->endings.clear();
    if (!dictionary)
        return;
    dictionary->clearDictionarySlots();
    dictionary->clearApproximations();
    d->defaultPartOfSpeech = dictionary->partOfSpeech(KindDefault);
    d->lastClauseEnd = dictionary->partOfSpeech(KindLastClauseEnd);
    d->singleClauseEnd = dictionary->partOfSpeech(KindSingleClauseEnd);
    d->innerClauseEnd = dictionary->partOfSpeech(KindInnerClauseEnd);
}

QList<KanjiClause> KanjiClauseConverterJAJP::clauseCandidates(const QString &reading)
{
    Q_D(KanjiClauseConverterJAJP);
    QList<KanjiClause> list;
    if (!d->usable() || reading.size() > LongestInput)
        return list;
    // All mode against the single-clause terminal: every clause, sorted by descending frequency.
    d->addClausesOf(reading, d->singleClauseEnd, true, list);
    return list;
}

QSharedPointer<KanjiSentence> KanjiClauseConverterJAJP::convertSentence(const QString &reading)
{
    Q_D(KanjiClauseConverterJAJP);
    if (reading.isEmpty() || !d->usable())
        return {};
    const int length = reading.size();
    // best[p]: the best sentence covering the reading up to and including position p.
    QVector<QSharedPointer<KanjiSentence>> best(length);
    for (int start = 0; start < length; ++start) {
        // A start is tried only when some sentence already ends just before it.
        const KanjiSentence *before = start > 0 ? best.at(start - 1).data() : nullptr;
        if (start > 0 && !before)
            continue;
        // E.g. a preceding sentence at -1500 sets the threshold to -1899.
        const int threshold = before ? before->frequency + PruningMargin : PruningMargin;
        // Clauses are tried longest first, at most 20 characters, so the break below cuts off only
        // shorter ones.
        for (int end = qMin(length, start + LongestClause); end > start; --end) {
            const int p = end - 1;
            if (best.at(p) && best.at(p)->frequency >= threshold)
                break;
            const QString key = reading.mid(start, end - start);
            QList<KanjiClause> found;
            // Unique mode, so found.first() is the best clause; a clause that reaches the end must
            // connect to the last-clause terminal, the others to the inner one.
            d->addClausesOf(key, end == length ? d->lastClauseEnd : d->innerClauseEnd, false, found);
            // With no clause, the stretch stays unconverted at its fallback score.
            const KanjiClause clause = found.isEmpty() ? KanjiClause(key, d->fallbackWord(key)) : found.first();

            QSharedPointer<KanjiSentence> sentence;
            if (!before) {
                sentence.reset(new KanjiSentence(clause));
            } else {
                // The earlier sentence is copied rather than shared, since it stays stored at its
                // own position.
                sentence.reset(new KanjiSentence(*before));
                sentence->reading += clause.reading;
                sentence->candidate += clause.candidate;
                sentence->frequency += clause.frequency;
                sentence->partOfSpeech.right = clause.partOfSpeech.right;
                sentence->clauses.append(clause);
            }
            // E.g. a single 2-character fallback clause gives -2002 - 1000 = -3002.
            sentence->frequency += ClauseCost;
            // Only a strictly higher score replaces the stored sentence, so ties keep the one
            // found first.
            if (!best.at(p) || best.at(p)->frequency < sentence->frequency)
                best[p] = sentence;
        }
    }
    return best.last();
}
