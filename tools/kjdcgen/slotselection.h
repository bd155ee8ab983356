#ifndef SLOTSELECTION_H
#define SLOTSELECTION_H

// Chooses the words of the seven built-in dictionaries from the expanded forms and gives them their frequency
// levels: 5 every independent form, 4 those written as one kanji, 6 every ending form and the suffixes, 0 and 1 the
// independent words in base form that rank first (every one of one to three kana, then the cheapest), with one band
// of levels per reading length, 2 the next ones as records, 3 endings in base form and counters that follow some
// word.

#include "connectionnumbering.h"

namespace kjdc {

enum class WordClass { Other, Independent, Ending, Suffix };

// Independent: nouns (but suffixes, dependent and special nouns; proper nouns only below cost 2500), verbs and
// adjectives 自立, adverbs, adnominals, conjunctions, interjections, prefixes. Endings: particles, auxiliaries,
// verbs and adjectives 非自立 or 接尾, dependent nouns. Suffix: nouns 接尾 (日 of 誕生日, 員, 局, 的, さん).
WordClass wordClassOf(const DicEntry &entry);
// The same by part of speech alone (every proper noun counts as independent).
bool independentPartOfSpeech(const QStringList &pos);
// Nouns 接尾: words that close the ending of a single clause after a noun written in two or more kanji
// (誕生 + 日); see Numbering::closingLeft.
bool suffixPartOfSpeech(const QStringList &pos);

// What the dictionaries rank a form by: IPAdic's cost, plus a penalty for proper nouns (strong for readings of
// one or two kana), prefixes, the later alternatives of a reading {A/B} and a word written as its own reading in
// hiragana (what Enter commits anyway) where IPAdic also writes it in kanji; adverbs such as とても, which IPAdic
// writes in kana alone, keep their cost.
enum {
    ProperNounPenalty = 1000,
    ShortProperNounPenalty = 3000,
    PrefixPenalty = 3000,
    InterjectionPenalty = 1000,
    AsReadingPenalty = 500,
    LaterAlternativePenalty = 500,
};

// The other spellings of a word written in kana, under the same reading, part of speech and conjugation type.
struct KanaSpelling
{
    int kanjiCost = -1; // the cost of the cheapest kanji spelling, -1 for none
    // IPAdic holds the word in kanji, hiragana and katakana (米, こめ, コメ; 鍵, かぎ, カギ) and rates the katakana
    // spelling (the newspapers' spelling of plants, animals and the like) or the hiragana one cheapest: the kana
    // spelling ranks after the kanji one, at least at its cost + AsReadingPenalty.
    bool allScripts = false;
};
// Per entry written in kana (proper nouns aside), per reading alternative; empty for the other entries.
QVector<QVector<KanaSpelling>> kanaSpellings(const IpadicData &data);

int rankingCost(const DicEntry &entry, const Form &form, const KanaSpelling &spelling = KanaSpelling());

// Endings that IPAdic rates costlier are left out (the dependent nouns せい, つもり, ほう, ため, colloquial and
// dialect forms): the clause converter weighs stems alone, and such an ending let 千 + せいに stand for 先生に.
// The usual ones stay: particles and auxiliaries, の, こと, もの, ところ, とき, わけ, はず, ん.
enum { MostEndingCost = 1500 };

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
