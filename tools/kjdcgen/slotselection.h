#ifndef SLOTSELECTION_H
#define SLOTSELECTION_H

// Chooses the words of the seven built-in dictionaries from the expanded forms and gives them their frequency
// levels: 5 every independent form, 4 those written as one kanji, 6 every ending form, 0 and 1 the independent
// words in base form that rank first (every one of one to three kana, then the cheapest), with one band of levels
// per reading length, 2 the next ones as records, 3 endings in base form and counters that follow some word.

#include "connectionnumbering.h"

namespace kjdc {

enum class WordClass { Other, Independent, Ending, Suffix };

// Independent: nouns (but suffixes, dependent and special nouns; proper nouns only below cost 2500), verbs and
// adjectives 自立, adverbs, adnominals, conjunctions, interjections, prefixes. Endings: particles, auxiliaries,
// verbs and adjectives 非自立 or 接尾, dependent nouns. Suffix: nouns 接尾 (日 of 誕生日, 員, 局, 的, さん).
WordClass wordClassOf(const DicEntry &entry);
// Nouns 接尾: words that close a clause's ending after a noun (誕生 + 日) and start a clause of their own
// (会社 | 員です).
bool suffixPartOfSpeech(const QStringList &pos);
// The same by part of speech alone (every proper noun counts as independent).
bool independentPartOfSpeech(const QStringList &pos);

// What the dictionaries rank a form by: IPAdic's cost, plus a penalty for proper nouns (strong for readings of
// one or two kana), prefixes, a word written as its own reading in hiragana (what Enter commits anyway) and the
// later alternatives of a reading {A/B}.
enum {
    ProperNounPenalty = 1000,
    ShortProperNounPenalty = 3000,
    PrefixPenalty = 3000,
    InterjectionPenalty = 1000,
    AsReadingPenalty = 500,
    LaterAlternativePenalty = 500,
};
// kanjiSpelling: the cost of the cheapest kanji spelling of the same word when the word is written in kana and
// IPAdic holds it in kanji, hiragana and katakana (see kanjiSpellingCosts); -1 otherwise. Such a kana spelling
// ranks after the kanji one, as a hiragana spelling of the word does: cost at least kanjiSpelling + 500.
int rankingCost(const DicEntry &entry, const Form &form, int kanjiSpelling = -1);

// Words that IPAdic holds written in kanji, in hiragana and in katakana under one reading, part of speech and
// conjugation type (米, こめ, コメ; 鍵, かぎ, カギ), rating the katakana one (the newspapers' spelling of plants,
// animals and the like) or the hiragana one cheapest: per entry written in kana, per reading alternative, the cost
// of the cheapest kanji spelling, or -1.
QVector<QVector<int>> kanjiSpellingCosts(const IpadicData &data);

// Levels of the stems (slots 4 and 5): 63 − ⌊cost ÷ StemCostPerLevel⌋, at least 0.
enum { StemCostPerLevel = 64 };

// Hiragana, ヴ and ー only, 1 to 50 code units.
bool isDictionaryReading(const QString &reading);

// 63 − ⌊64 × (words of lower cost) ÷ words⌋ for costs sorted ascending.
QVector<int> levelsForSortedCosts(const QVector<int> &costs);

struct SlotLimits
{
    int prediction = 20000; // slot 0
    int longPrediction = 30000; // slot 1
    int records = 9000; // slot 2
};

struct SlotWords
{
    QVector<Word> words[7];
};

SlotWords selectSlotWords(const IpadicData &data, const Expansion &expansion, const Numbering &numbering,
    const SlotLimits &limits = SlotLimits());

} // namespace kjdc

#endif // SLOTSELECTION_H
