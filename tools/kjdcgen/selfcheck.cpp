/*
 * Reads the generated images back through the search core and compares them with what they were
 * written from. First each image must pass dscVerifyImage. Then the rule image's counts, rows and
 * classes must match the Rules. Then slots 0..6 are searched in turn for every word written to
 * them. One Searcher is shared by all slots, and useSlot must come before a slot's searches
 * because it clears the set and cache and points the set at that one image. The word list (slot 3)
 * is searched only after a previous word is set. The first mismatch stops the check and is
 * described in *error.
 */
#include "selfcheck.h"

#include "dictionarysearchcore.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <cstring>
#include <memory>

namespace kjdc {

namespace {

// Stores the text only when the caller passed an error string, and returns false so that callers
// can write return fail(...).
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Big-endian code units end with one zero unit, e.g. "あ" (U+3042) gives the bytes 30 42 00 00.
QByteArray toUtf16Be(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(2 * text.size() + 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    bytes.append('\0');
    bytes.append('\0');
    return bytes;
}

// Reads exactly units code units with no terminator check, so units must be the length the search
// core returned.
QString fromUtf16Be(const quint8 *buffer, int units)
{
    QString text;
    text.reserve(units);
    for (int i = 0; i < units; ++i)
        text.append(QChar(ushort(buffer[2 * i] << 8 | buffer[2 * i + 1])));
    return text;
}

// The writer stores an empty candidate with length 0, so the check expects the search to give back
// the reading.
QString expectedCandidate(const Word &word)
{
    if (word.candidate.isEmpty())
        return word.reading;
    return word.candidate;
}

// One string per word, e.g. "かわ/川 (12, 34)", so expected and found words can be compared as set
// members.
QString wordText(const QString &reading, const QString &candidate, int left, int right)
{
    return QStringLiteral("%1/%2 (%3, %4)").arg(reading, candidate).arg(left).arg(right);
}

// One search over a single slot at a time.
class Searcher
{
public:
    // m_rules holds the rule image, so the pointer handed to the set in useSlot stays valid while
    // the searcher lives.
    explicit Searcher(const QByteArray &rules)
        : m_context(new SearchContext())
        , m_condition(new SearchCondition())
        , m_set(new DictionarySet())
        , m_cache(new SearchCache())
        , m_rules(rules)
    {
    }

    void useSlot(int slot, const QByteArray &image)
    {
        // Zeroing the whole set leaves every other slot without an image, so searches see only
        // this slot. Clearing the cache keeps nothing from the previous slot's image.
        std::memset(m_set.get(), 0, sizeof(DictionarySet));
        std::memset(m_cache.get(), 0, sizeof(SearchCache));
        m_set->rules = reinterpret_cast<const quint8 *>(m_rules.constData());
        // Only a pointer is stored, so the caller's image must outlive the searches on this slot.
        m_set->dictionaries[slot].image = reinterpret_cast<const quint8 *>(image.constData());
        m_set->dictionaries[slot].baseFrequency = 0;
        m_set->dictionaries[slot].highFrequency = 1000;
        m_set->dictionaries[slot].cache = m_cache.get();
    }

    // The right part of speech goes above the low 7 bits of info2, the same layout search() reads
    // with >> 7. The set is copied in first so that the previous word applies to the current slot.
    void setPreviousRight(int right)
    {
        FoundWord word;
        dscInitFoundWord(&word);
        word.info2 = quint16(right << 7);
        std::memcpy(&m_context->set, m_set.get(), sizeof(DictionarySet));
        dscSetPreviousWord(m_context.get(), &word);
    }

    void clearPrevious() { dscResetLink(m_context.get()); }

    // Every word found for the key: "candidate\tleft\tright" of those whose reading equals the key, and how many
    // words were found in all. False with *error on a search error.
    bool search(quint8 operation, const QString &key, QStringList *found, int *total, QString *error)
    {
        // The condition keeps only a pointer into keyBytes, which therefore lives until the loop
        // below ends.
        const QByteArray keyBytes = toUtf16Be(key);
        std::memset(m_condition.get(), 0, sizeof(SearchCondition));
        m_condition->operation = operation;
        m_condition->order = DscByFrequency;
        m_condition->set = m_set.get();
        m_condition->key = reinterpret_cast<const quint8 *>(keyBytes.constData());
        // The context holds its own copy of the set, so it is refreshed before every search to
        // follow useSlot.
        std::memcpy(&m_context->set, m_set.get(), sizeof(DictionarySet));
        const qint32 started = dscSearchWords(m_context.get(), m_condition.get());
        // Negative results are core errors and are reported in hexadecimal.
        if (started < 0)
            return fail(error, QStringLiteral("search for %1 failed: %2").arg(key).arg(quint32(started), 0, 16));
        *total = 0;
        // Zero means nothing was found, and *total stays 0.
        if (started == 0)
            return true;
        FoundWord word;
        quint8 buffer[DscTextBytes];
        for (;;) {
            dscInitFoundWord(&word);
            const qint32 next = dscNextWord(m_context.get(), m_condition.get(), &word);
            if (next < 0)
                return fail(error, QStringLiteral("next word for %1 failed: %2").arg(key).arg(quint32(next), 0, 16));
            if (next == 0)
                return true;
            // total counts every word returned, including longer readings from a prefix search.
            // Only words whose reading equals the key go into found.
            ++*total;
            const qint32 readingUnits = dscReadingText(m_context.get(), &word, buffer, sizeof buffer);
            if (readingUnits < 0)
                return fail(error, QStringLiteral("reading of a word for %1 failed").arg(key));
            if (fromUtf16Be(buffer, readingUnits) != key)
                continue;
            const qint32 candidateUnits = dscCandidateText(m_context.get(), &word, buffer, sizeof buffer);
            if (candidateUnits < 0)
                return fail(error, QStringLiteral("candidate of a word for %1 failed").arg(key));
            // Left and right parts of speech sit above the low 7 bits of info1 and info2.
            found->append(wordText(key, fromUtf16Be(buffer, candidateUnits), word.info1 >> 7, word.info2 >> 7));
        }
    }

private:
    std::unique_ptr<SearchContext> m_context;
    std::unique_ptr<SearchCondition> m_condition;
    std::unique_ptr<DictionarySet> m_set;
    std::unique_ptr<SearchCache> m_cache;
    QByteArray m_rules;
};

// Counts must match before any row is read, since the row loops take their bounds from the image.
bool checkRules(const GeneratedDictionaries &d, QString *error)
{
    const auto *rules = reinterpret_cast<const quint8 *>(d.images[RuleImageIndex].constData());
    int left = 0;
    int right = 0;
    if (dscPosCounts(rules, &left, &right) != 0 || left != d.rules.leftCount || right != d.rules.rightCount)
        return fail(error,
            QStringLiteral("rule image counts %1/%2 instead of %3/%4")
                .arg(left)
                .arg(right)
                .arg(d.rules.leftCount)
                .arg(d.rules.rightCount));
    for (int r = 1; r <= right; ++r) {
        const quint8 *row = nullptr;
        if (dscConnectionRow(rules, r, 0, &row) != 1 || !row)
            return fail(error, QStringLiteral("rule image has no row for right part of speech %1").arg(r));
        for (int l = 1; l <= left; ++l) {
            // Bits run from the most significant bit down. For example, left 10 is byte 1 shifted
            // right by 6.
            const bool set = (row[(l - 1) / 8] >> (7 - (l - 1) % 8)) & 1;
            if (set != d.rules.byRight.at(r - 1).testBit(l - 1))
                return fail(error, QStringLiteral("rule image row %1 differs at left %2").arg(r).arg(l));
        }
    }
    for (int c = 0; c <= 16; ++c) {
        // Class fields 1 and 2 must read back as 0 whatever Rules holds.
        const quint16 expected = (c == 1 || c == 2) ? 0 : d.rules.classes[c];
        if (dscRulePos(rules, c) != expected)
            return fail(error, QStringLiteral("rule image class %1 differs").arg(c));
    }
    return true;
}

// Exact search (and prefix search) of every reading; each written word must be among the words found.
bool checkSearchable(Searcher &searcher, int slot, const QVector<Word> &words, bool prefix, QString *error)
{
    QMap<QString, QStringList> expected; // sorted readings: consecutive keys share their start
    for (const Word &w : words)
        expected[w.reading].append(wordText(w.reading, expectedCandidate(w), w.left, w.right));
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        // Exact search is skipped for slot 3 and prefix search runs only where the caller allows
        // it.
        for (quint8 operation : { DscExact, DscPrefix }) {
            if (operation == DscPrefix && !prefix)
                continue;
            if (operation == DscExact && slot == 3)
                continue;
            QStringList found;
            int total = 0;
            if (!searcher.search(operation, it.key(), &found, &total, error))
                return fail(error, QStringLiteral("slot %1: %2").arg(slot).arg(error ? *error : QString()));
            const QSet<QString> foundSet(found.cbegin(), found.cend());
            for (const QString &w : it.value()) {
                if (!foundSet.contains(w))
                    return fail(error,
                        QStringLiteral("slot %1: %2 search does not find %3")
                            .arg(slot)
                            .arg(operation == DscExact ? QStringLiteral("exact") : QStringLiteral("prefix"))
                            .arg(w));
            }
            // Only exact search checks the count, because prefix results are already filtered to
            // this reading. Two words with the reading かわ must give exactly two found words.
            if (operation == DscExact && found.size() != it.value().size())
                return fail(error,
                    QStringLiteral("slot %1: exact search of %2 finds %3 words instead of %4")
                        .arg(slot)
                        .arg(it.key())
                        .arg(found.size())
                        .arg(it.value().size()));
        }
    }
    return true;
}

// The word list is searched only after a previous word: each word is looked for after a right part of speech
// that it may follow.
bool checkWordList(Searcher &searcher, const GeneratedDictionaries &d, QString *error)
{
    const QVector<Word> &words = d.slotWords.words[3];
    // When classes 5 and 11 are both set, a previous word with class 5's right part of speech is
    // searched with class 11's row. That right part of speech is therefore never picked as the
    // previous word.
    const int substituted = d.rules.classes[5] && d.rules.classes[11] ? d.rules.classes[5] : -1;
    QMap<int, QVector<Word>> byPrevious;
    for (const Word &w : words) {
        int previous = 0;
        // Picks the lowest right part of speech whose row lets the word's left part of speech
        // follow. A left part of speech outside 1..leftCount finds none and fails.
        for (int r = 1; r <= d.rules.rightCount && !previous; ++r) {
            if (r != substituted && w.left >= 1 && w.left <= d.rules.leftCount
                && d.rules.byRight.at(r - 1).testBit(w.left - 1))
                previous = r;
        }
        if (!previous)
            return fail(error, QStringLiteral("slot 3: %1 follows no word").arg(w.reading));
        byPrevious[previous].append(w);
    }
    for (auto it = byPrevious.constBegin(); it != byPrevious.constEnd(); ++it) {
        searcher.setPreviousRight(it.key());
        // Prefix search is allowed here, and checkSearchable skips exact search for slot 3.
        if (!checkSearchable(searcher, 3, it.value(), true, error))
            return false;
    }
    // Dropped so that later slots are searched without a previous word.
    searcher.clearPrevious();
    return true;
}

} // namespace

bool selfCheckDictionaries(const GeneratedDictionaries &d, QString *error)
{
    // Every image, the rule image included, must pass the engine's full check before any search
    // relies on its layout.
    for (int i = 0; i < ImageCount; ++i) {
        const QByteArray &image = d.images[i];
        const qint32 verified
            = dscVerifyImage(reinterpret_cast<const quint8 *>(image.constData()), quint32(image.size()));
        if (verified != 0)
            return fail(
                error, QStringLiteral("image %1 fails the full check: %2").arg(i).arg(quint32(verified), 0, 16));
    }
    if (!checkRules(d, error))
        return false;
    Searcher searcher(d.images[RuleImageIndex]);
    for (int slot = 0; slot < 7; ++slot) {
        searcher.useSlot(slot, d.images[slot]);
        // Prefix search is also checked for the records slot and for indexed slots whose options
        // store readings.
        const bool ok = slot == 3 ? checkWordList(searcher, d, error)
                                  : checkSearchable(searcher, slot, d.slotWords.words[slot],
                                      slot == 2 || indexedOptionsOf(slot).storeReadings, error);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace kjdc
