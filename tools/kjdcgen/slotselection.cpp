/*
 * Chooses which IPAdic forms go into each of the seven dictionary slots and what level each gets.
 * selectSlotWords gives each expanded form a ranking cost from rankingCost, which uses
 * kanaSpellings to weigh kana spellings against kanji ones. It then sorts the form by wordClassOf
 * into independent stems (slot 5), single-kanji stems (slot 4), endings (slot 6), the word list
 * (slot 3) and prediction words (slots 0 and 1, with the rest kept as records in slot 2). Each
 * list is cut down to its cheapest distinct copies. Levels then follow from cost, from rank, or
 * from reading-length bands, depending on the slot.
 */
#include "slotselection.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kjdc {

namespace {

// A word with its ranking cost; a lower cost ranks first in every ordering below.
struct Candidate
{
    Word word;
    int cost = 0;
};

// Prediction levels: one band of levels per reading length, so that for any prefix the words of exactly that
// reading come before every longer word; within a band, by cost. All at or above level 31, so that the records
// (slot 2, scaled to a fixed 245 by the engine) come after every word of slots 0 and 1.
struct Band
{
    int top;
    int levels;
};
// Band i holds readings of i+1 characters, and band 7 holds all longer ones. Band 0 spans levels
// 63..59, band 1 spans 58..53, down to band 7 at 32..31, so the bands never overlap.
const Band PredictionBands[] = { { 63, 5 }, { 58, 6 }, { 52, 6 }, { 46, 5 }, { 41, 4 }, { 37, 3 }, { 34, 2 },
    { 32, 2 } };
const int BandCount = int(sizeof(PredictionBands) / sizeof(PredictionBands[0]));

// Length 1 gives band 0, length 3 gives band 2, and length 12 is clamped to band 7.
int bandOf(const QString &reading)
{
    return qBound(0, reading.size() - 1, BandCount - 1);
}

// Accepts only U+3041..U+3093 and ー; empty text returns false.
bool isHiraganaText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (!(u >= 0x3041 && u <= 0x3093) && u != 0x30FC)
            return false;
    }
    return true;
}

// The CJK ideographs, their extension A and the compatibility ideographs.
bool isKanji(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF);
}

bool isSingleKanji(const QString &text)
{
    return text.size() == 1 && isKanji(text.at(0));
}

// Nouns written in two or more kanji take suffixes into a compound (誕生 + 日).
bool takesSuffix(const DicEntry &entry, const QString &candidate)
{
    // value(0) is empty for an entry without parts of speech, so such an entry never takes a
    // suffix.
    if (entry.pos.value(0) != QStringLiteral("名詞"))
        return false;
    // Kanji anywhere in the candidate count, e.g. お誕生 has two.
    return std::count_if(candidate.cbegin(), candidate.cend(), isKanji) >= 2;
}

// A strict order on cost, then reading, candidate, left and right, so sorts are deterministic when
// costs tie. The katakana flag and the level are not compared.
bool lessCandidate(const Candidate &a, const Candidate &b)
{
    if (a.cost != b.cost)
        return a.cost < b.cost;
    if (a.word.reading != b.word.reading)
        return a.word.reading < b.word.reading;
    if (a.word.candidate != b.word.candidate)
        return a.word.candidate < b.word.candidate;
    if (a.word.left != b.word.left)
        return a.word.left < b.word.left;
    return a.word.right < b.word.right;
}

// Sorted by cost, without repeats of (reading, candidate, parts of speech) or, with textOnly, of (reading,
// candidate); the cheapest copy stays.
QVector<Candidate> sortedUnique(QVector<Candidate> list, bool textOnly)
{
    // After this sort the first copy of each key met is the cheapest, so keeping the first keeps
    // the cheapest.
    std::sort(list.begin(), list.end(), lessCandidate);
    QSet<QString> seen;
    QVector<Candidate> out;
    out.reserve(list.size());
    for (const Candidate &c : list) {
        QString key = c.word.reading + QLatin1Char('\t') + c.word.candidate;
        if (!textOnly)
            key += QLatin1Char('\t') + QString::number(c.word.left) + QLatin1Char(' ') + QString::number(c.word.right);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(c);
    }
    return out;
}

// sorted must be in ascending cost; levels follow rank over the whole list, with equal costs
// sharing a level.
QVector<Word> withLevels(const QVector<Candidate> &sorted)
{
    QVector<int> costs;
    costs.reserve(sorted.size());
    for (const Candidate &c : sorted)
        costs.append(c.cost);
    const QVector<int> levels = levelsForSortedCosts(costs);
    QVector<Word> words;
    words.reserve(sorted.size());
    for (int i = 0; i < sorted.size(); ++i) {
        Word w = sorted.at(i).word;
        w.level = levels.at(i);
        words.append(w);
    }
    return words;
}

// Stems: one level per StemCostPerLevel of cost, so that the common words (which share the top levels when levels
// follow the rank) keep IPAdic's differences between them.
QVector<Word> withCostLevels(const QVector<Candidate> &sorted)
{
    QVector<Word> words;
    words.reserve(sorted.size());
    for (const Candidate &c : sorted) {
        Word w = c.word;
        // Integer division makes each StemCostPerLevel of cost one level lower. A cost of twice
        // StemCostPerLevel gives 61, a negative cost clamps to 63, and a very large cost clamps to
        // 0.
        w.level = qBound(0, 63 - c.cost / StemCostPerLevel, 63);
        words.append(w);
    }
    return words;
}

// Ranks each word only among words of its band, where lower is how many words in the band cost
// strictly less. For band 0 with costs 100, 200, 200, 300, cost 200 gives 63 - 5*1/4 = 62 and cost
// 300 gives 63 - 15/4 = 60. Since lower < size, no level drops below its band. Levels come back in
// input order.
QVector<int> bandedLevels(const QVector<Candidate> &words)
{
    QVector<QVector<int>> costsByBand(BandCount);
    for (const Candidate &c : words)
        costsByBand[bandOf(c.word.reading)].append(c.cost);
    for (QVector<int> &costs : costsByBand)
        std::sort(costs.begin(), costs.end());
    QVector<int> levels;
    levels.reserve(words.size());
    for (const Candidate &c : words) {
        const int band = bandOf(c.word.reading);
        const QVector<int> &costs = costsByBand.at(band);
        // The product levels * lower is computed in 64 bits.
        const qint64 lower = std::lower_bound(costs.begin(), costs.end(), c.cost) - costs.begin();
        levels.append(PredictionBands[band].top - int(PredictionBands[band].levels * lower / costs.size()));
    }
    return levels;
}

// The order in which words enter the prediction slots: words of one kana, then every word of a reading of two or
// three kana (not many, and the ones whose everyday words IPAdic most often leaves at its default cost), then the
// longer ones; each group by cost, shorter readings first.
int predictionTier(const Candidate &c)
{
    // One kana gives tier 0, two or three give tier 1, four or more give tier 2.
    return c.word.reading.size() <= 1 ? 0 : c.word.reading.size() <= 3 ? 1 : 2;
}

bool lessForPrediction(const Candidate &a, const Candidate &b)
{
    if (predictionTier(a) != predictionTier(b))
        return predictionTier(a) < predictionTier(b);
    if (a.cost != b.cost)
        return a.cost < b.cost;
    if (a.word.reading.size() != b.word.reading.size())
        return a.word.reading.size() < b.word.reading.size();
    return lessCandidate(a, b);
}

// Records sort by band, which is reading length capped at 8, then by cost and text.
bool lessForRecords(const Candidate &a, const Candidate &b)
{
    const int bandA = bandOf(a.word.reading);
    const int bandB = bandOf(b.word.reading);
    if (bandA != bandB)
        return bandA < bandB;
    return lessCandidate(a, b);
}

enum class Script { Kanji, Hiragana, Katakana, Other };

// Returns Kanji as soon as a kanji or 々 appears before any non-kana character, e.g. 食べる is Kanji.
// Any other non-kana character gives Other. Mixed hiragana and katakana, or empty text, also give
// Other; たべる is Hiragana and タベル is Katakana.
Script scriptOf(const QString &text)
{
    bool hiragana = false;
    bool katakana = false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (isKanji(c) || u == 0x3005) // 々
            return Script::Kanji;
        // Hiragana runs here to U+3096 and katakana includes ー, so a text made only of ー counts as
        // katakana.
        if (u >= 0x3041 && u <= 0x3096)
            hiragana = true;
        else if ((u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC)
            katakana = true;
        else
            return Script::Other;
    }
    if (hiragana == katakana)
        return Script::Other;
    return hiragana ? Script::Hiragana : Script::Katakana;
}

} // namespace

// Groups words by reading, full part of speech and conjugation type, skipping proper nouns and
// mixed or other scripts. For each kana-written entry and each of its reading alternatives,
// kanjiCost is the cheapest kanji spelling's cost, or -1 if there is none. allScripts is set when
// kanji, hiragana and katakana spellings all exist.
QVector<QVector<KanaSpelling>> kanaSpellings(const IpadicData &data)
{
    struct Group
    {
        int kanjiCost = -1;
        bool hiragana = false;
        bool katakana = false;
    };
    const auto keyOf = [](const DicEntry &entry, const QString &reading) {
        return reading + QLatin1Char('\t') + entry.pos.join(QLatin1Char(' ')) + QLatin1Char('\t')
            + entry.conjugationType;
    };
    QHash<QString, Group> groups;
    for (const DicEntry &entry : data.entries) {
        if (entry.pos.value(1) == QStringLiteral("固有名詞"))
            continue;
        const Script script = scriptOf(entry.headword);
        if (script == Script::Other)
            continue;
        // An entry with several reading alternatives joins one group per reading.
        for (const QString &reading : expandReadingAlternatives(entry.reading)) {
            Group &g = groups[keyOf(entry, reading)];
            if (script == Script::Kanji)
                g.kanjiCost = g.kanjiCost < 0 ? entry.cost : qMin(g.kanjiCost, entry.cost);
            g.hiragana = g.hiragana || script == Script::Hiragana;
            g.katakana = g.katakana || script == Script::Katakana;
        }
    }
    // Indexed like data.entries. Kanji and skipped entries keep an empty vector, so value() in
    // selectSlotWords gives them a default-constructed KanaSpelling.
    QVector<QVector<KanaSpelling>> spellings(data.entries.size());
    for (int e = 0; e < data.entries.size(); ++e) {
        const DicEntry &entry = data.entries.at(e);
        const Script script = scriptOf(entry.headword);
        if (entry.pos.value(1) == QStringLiteral("固有名詞")
            || (script != Script::Hiragana && script != Script::Katakana))
            continue;
        const QStringList readings = expandReadingAlternatives(entry.reading);
        spellings[e].resize(readings.size());
        for (int r = 0; r < readings.size(); ++r) {
            const Group g = groups.value(keyOf(entry, readings.at(r)));
            spellings[e][r].kanjiCost = g.kanjiCost;
            spellings[e][r].allScripts = g.kanjiCost >= 0 && g.hiragana && g.katakana;
        }
    }
    return spellings;
}

// Starts from IPAdic's cost and only adds to it. For a kana spelling of a word written in every
// script, the cost is raised to at least the kanji form's cost plus AsReadingPenalty.
int rankingCost(const DicEntry &entry, const Form &form, const KanaSpelling &spelling)
{
    int cost = entry.cost;
    if (spelling.allScripts)
        cost = qMax(cost, spelling.kanjiCost + AsReadingPenalty);
    const QString first = entry.pos.value(0);
    if (first == QStringLiteral("名詞") && entry.pos.value(1) == QStringLiteral("固有名詞"))
        cost += form.reading.size() <= 2 ? ShortProperNounPenalty : ProperNounPenalty;
    if (first == QStringLiteral("接頭詞"))
        cost += PrefixPenalty;
    if (first == QStringLiteral("感動詞"))
        cost += InterjectionPenalty;
    // A candidate equal to its reading with any kanji spelling pays AsReadingPenalty again, on top
    // of the raise above.
    if (form.candidate == form.reading && spelling.kanjiCost >= 0)
        cost += AsReadingPenalty;
    // Only reading alternatives after the first pay this.
    if (form.alternative > 0)
        cost += LaterAlternativePenalty;
    return cost;
}

WordClass wordClassOf(const DicEntry &entry)
{
    const QStringList &pos = entry.pos;
    const QString first = pos.value(0);
    const QString second = pos.value(1);
    // These costly proper nouns become Other, so they enter none of the lists in selectSlotWords.
    if (first == QStringLiteral("名詞") && second == QStringLiteral("固有名詞") && entry.cost >= 2500)
        return WordClass::Other;
    // Order matters: noun suffixes are not independent, so they reach the suffix test next.
    if (independentPartOfSpeech(pos))
        return WordClass::Independent;
    if (suffixPartOfSpeech(pos))
        return WordClass::Suffix;
    if (first == QStringLiteral("助詞") || first == QStringLiteral("助動詞"))
        return WordClass::Ending;
    // Dependent nouns: の of ないのです, ん of んです, こと, もの.
    if (first == QStringLiteral("名詞") && second == QStringLiteral("非自立"))
        return WordClass::Ending;
    // Dependent and suffix verbs and adjectives are kept as endings.
    if ((first == QStringLiteral("動詞") || first == QStringLiteral("形容詞"))
        && (second == QStringLiteral("非自立") || second == QStringLiteral("接尾")))
        return WordClass::Ending;
    return WordClass::Other;
}

bool suffixPartOfSpeech(const QStringList &pos)
{
    return pos.value(0) == QStringLiteral("名詞") && pos.value(1) == QStringLiteral("接尾");
}

bool independentPartOfSpeech(const QStringList &pos)
{
    // Independent: nouns other than suffix, dependent and special ones; independent verbs and
    // adjectives; adverbs, adnominals, conjunctions, interjections and prefixes.
    const QString first = pos.value(0);
    const QString second = pos.value(1);
    if (first == QStringLiteral("名詞"))
        return second != QStringLiteral("接尾") && second != QStringLiteral("非自立")
            && second != QStringLiteral("特殊");
    if (first == QStringLiteral("動詞") || first == QStringLiteral("形容詞"))
        return second == QStringLiteral("自立");
    return first == QStringLiteral("副詞") || first == QStringLiteral("連体詞") || first == QStringLiteral("接続詞")
        || first == QStringLiteral("感動詞") || first == QStringLiteral("接頭詞");
}

// 1..50 characters from U+3041..U+3093, ヴ and ー, the characters Word.reading allows.
bool isDictionaryReading(const QString &reading)
{
    if (reading.isEmpty() || reading.size() > 50)
        return false;
    for (const QChar c : reading) {
        const ushort u = c.unicode();
        if (!(u >= 0x3041 && u <= 0x3093) && u != 0x30F4 && u != 0x30FC)
            return false;
    }
    return true;
}

// costs must be ascending. For costs 5, 5, 7, 9 (n = 4), the levels are 63, 63, 63 - 128/4 = 31
// and 63 - 192/4 = 15. Since lower < n, the level never drops below 0.
QVector<int> levelsForSortedCosts(const QVector<int> &costs)
{
    QVector<int> levels(costs.size());
    const qint64 n = costs.size();
    int lower = 0;
    for (int i = 0; i < costs.size(); ++i) {
        if (i > 0 && costs.at(i) != costs.at(i - 1))
            lower = i;
        levels[i] = int(63 - (64 * qint64(lower)) / n);
    }
    return levels;
}

SlotWords selectSlotWords(
    const IpadicData &data, const Expansion &expansion, const Numbering &numbering, const SlotLimits &limits)
{
    QVector<Candidate> independentForms, kanjiForms, endingForms, baseWords, listWords;
    const QString counter = QStringLiteral("助数詞");
    const QVector<QVector<KanaSpelling>> spellings = kanaSpellings(data);
    for (const Form &form : expansion.forms) {
        // Forms whose reading or candidate could not be stored are dropped before anything else.
        if (!isDictionaryReading(form.reading) || form.candidate.isEmpty() || form.candidate.size() > 50)
            continue;
        const DicEntry &entry = data.entries.at(form.entry);
        const WordClass wordClass = wordClassOf(entry);
        Candidate c;
        // value() yields a default KanaSpelling for kanji entries and skipped entries, whose
        // spelling rows are empty.
        c.cost = rankingCost(entry, form, spellings.at(form.entry).value(form.alternative));
        c.word.reading = form.reading;
        c.word.candidate = form.candidate;
        // Set only when the candidate differs from the reading and is exactly its katakana form.
        c.word.katakana = form.candidate != form.reading && form.candidate == toKatakana(form.reading);
        c.word.left = numbering.left.at(form.context);
        c.word.right = numbering.right.at(form.context);
        // A multi-kanji noun stem takes the context's compound right part of speech, when one
        // exists, so that suffixes can follow it.
        if (wordClass == WordClass::Independent && numbering.compoundRight.at(form.context)
            && takesSuffix(entry, form.candidate))
            c.word.right = numbering.compoundRight.at(form.context);
        if (wordClass == WordClass::Independent) {
            // As a clause's stem, and as a prediction, a word is weighed with the cost of starting a clause with it:
            // IPAdic gives verbs low word costs and costly connections.
            Candidate stem = c;
            stem.cost += numbering.startCost.at(form.context);
            independentForms.append(stem);
            if (isSingleKanji(form.candidate))
                kanjiForms.append(stem);
            if (form.baseForm)
                baseWords.append(stem);
        }
        // A noun suffix with a closing context enters the endings with the closing parts of
        // speech. Any other suffix or costly ending is left out of the endings.
        if (wordClass == WordClass::Suffix && numbering.closingRight.at(form.context)) {
            Candidate closing = c;
            closing.word.left = numbering.closingLeft.at(form.context);
            closing.word.right = numbering.closingRight.at(form.context);
            endingForms.append(closing);
        } else if (wordClass == WordClass::Ending && isHiraganaText(form.candidate) && entry.cost <= MostEndingCost) {
            endingForms.append(c);
            if (form.baseForm)
                listWords.append(c);
        }
        // Counter suffixes join the word list in their base form.
        if (wordClass != WordClass::Independent && wordClass != WordClass::Ending && form.baseForm
            && entry.pos.value(0) == QStringLiteral("名詞") && entry.pos.value(1) == QStringLiteral("接尾")
            && entry.pos.value(2) == counter) {
            listWords.append(c);
        }
    }

    SlotWords slotWords;
    // Stems take levels from their cost, while endings and the word list take levels from their
    // rank.
    slotWords.words[5] = withCostLevels(sortedUnique(independentForms, false));
    slotWords.words[4] = withCostLevels(sortedUnique(kanjiForms, false));
    slotWords.words[6] = withLevels(sortedUnique(endingForms, false));
    // The word list is searched in stored order, most frequent first, and only after a previous word: a word that
    // follows no right part of speech could never be found. (A previous word with the right part of speech of
    // class 5 is searched with class 11's row instead.)
    const Rules &rules = numbering.rules;
    const int substituted = rules.classes[5] && rules.classes[11] ? rules.classes[5] : -1;
    // Indexed by left part of speech 1..leftCount; index 0 is never set.
    QVector<bool> reachable(rules.leftCount + 1, false);
    for (int r = 1; r <= rules.rightCount; ++r) {
        if (r == substituted)
            continue;
        for (int l = 1; l <= rules.leftCount; ++l) {
            if (rules.byRight.at(r - 1).testBit(l - 1))
                reachable[l] = true;
        }
    }
    QVector<Candidate> followers;
    for (const Candidate &c : listWords) {
        if (c.word.left >= 1 && c.word.left <= rules.leftCount && reachable.at(c.word.left))
            followers.append(c);
    }
    slotWords.words[3] = withLevels(sortedUnique(followers, false));

    // Prediction drops repeats of reading and candidate even when the parts of speech differ,
    // keeping the cheapest copy.
    QVector<Candidate> prediction = sortedUnique(baseWords, true);
    std::stable_sort(prediction.begin(), prediction.end(), lessForPrediction);
    QVector<Candidate> first, second, records;
    QVector<bool> used(prediction.size(), false);
    // Slot 0 takes the first limits.prediction words in prediction order, whatever their length.
    for (int i = 0; i < prediction.size() && first.size() < limits.prediction; ++i) {
        first.append(prediction.at(i));
        used[i] = true;
    }
    // Slot 1 takes the next unused words with readings of two or more characters. A one-kana word
    // past slot 0's limit can only become a record.
    for (int i = 0; i < prediction.size() && second.size() < limits.longPrediction; ++i) {
        if (!used.at(i) && prediction.at(i).word.reading.size() >= 2) {
            second.append(prediction.at(i));
            used[i] = true;
        }
    }
    // Records are what remains, in prediction order, up to limits.records.
    for (int i = 0; i < prediction.size() && records.size() < limits.records; ++i) {
        if (!used.at(i))
            records.append(prediction.at(i));
    }
    // Slots 0 and 1 are ranked together, so their levels lie on one scale within each band.
    const QVector<int> levels = bandedLevels(first + second);
    for (int i = 0; i < first.size() + second.size(); ++i) {
        Word w = i < first.size() ? first.at(i).word : second.at(i - first.size()).word;
        w.level = levels.at(i);
        slotWords.words[i < first.size() ? 0 : 1].append(w);
    }
    // Records: shorter readings first, then by cost; the first at the highest number.
    std::stable_sort(records.begin(), records.end(), lessForRecords);
    // Appending in reverse puts the first record last, at the highest ring position.
    for (int i = records.size() - 1; i >= 0; --i) {
        Word w = records.at(i).word;
        w.level = 0;
        slotWords.words[2].append(w);
    }
    return slotWords;
}

} // namespace kjdc
