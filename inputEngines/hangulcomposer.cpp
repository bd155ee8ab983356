/*
 * Converts between Korean compatibility letters and precomposed syllables by arithmetic on the
 * syllable formula, with index tables that map letters to initial and final numbers. Vowels need
 * no table: a medial number is the letter's offset from the first vowel. Combined medials and
 * finals come from two small tables of packed index pairs. combinedOf searches them one way when
 * joining, and pairOf the other way when splitting. joinJamo only ever looks at the last character
 * of its result, so it can grow that syllable in place or start a new one; splitSyllables undoes
 * each syllable on its own.
 */
#include "hangulcomposer.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char16_t SyllableBase = 0xAC00;
constexpr char16_t LastSyllable = 0xD7A3;
constexpr char16_t FirstJamo = 0x3131;
constexpr char16_t LastJamo = 0x3163;
constexpr char16_t FirstVowel = 0x314F;
constexpr int MedialCount = 21;
constexpr int FinalCount = 28;
// There are 588 code points per initial; e.g. initial 2 starts at 0xAC00 + 1176 = 0xB098.
constexpr int SyllablesPerInitial = MedialCount * FinalCount;

// Code points of the 19 initial consonants; a letter's position here is its initial number.
constexpr char16_t Initials[] = { 0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
    0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E };

// Code points of the finals by final number; slot 0 holds 0, so that numbering matches final 0
// meaning none.
constexpr char16_t Finals[] = { 0, 0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137, 0x3139, 0x313A, 0x313B,
    0x313C, 0x313D, 0x313E, 0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145, 0x3146, 0x3147, 0x3148, 0x314A, 0x314B,
    0x314C, 0x314D, 0x314E };

// One table row: two medial or final numbers, and the number they combine into.
struct Combination
{
    int pair; // first | second << 8
    int combined;
};

constexpr int pack(int first, int second)
{
    return first | second << 8;
}

// Medial numbers that join into a combined medial, e.g. medial 8 followed by medial 0 becomes
// medial 9.
constexpr Combination DoubleMedials[] = {
    { pack(8, 0), 9 },
    { pack(8, 1), 10 },
    { pack(8, 20), 11 },
    { pack(13, 4), 14 },
    { pack(13, 5), 15 },
    { pack(13, 20), 16 },
    { pack(18, 20), 19 },
};

// Final numbers that join into a combined final, e.g. final 1 followed by final 19 becomes final
// 3.
constexpr Combination DoubleFinals[] = {
    { pack(1, 19), 3 },
    { pack(4, 22), 5 },
    { pack(4, 27), 6 },
    { pack(8, 1), 9 },
    { pack(8, 16), 10 },
    { pack(8, 17), 11 },
    { pack(8, 19), 12 },
    { pack(8, 25), 13 },
    { pack(8, 26), 14 },
    { pack(8, 27), 15 },
    { pack(17, 19), 18 },
    { pack(19, 19), 20 },
};

// Linear search by packed pair; -1 when the two letters do not combine.
template <std::size_t N> int combinedOf(const Combination (&table)[N], int pair)
{
    for (const Combination &entry : table) {
        if (entry.pair == pair)
            return entry.combined;
    }
    return -1;
}

// Reverse search; 0 means the number is not a combination, because no row of either table packs to
// 0.
template <std::size_t N> int pairOf(const Combination (&table)[N], int combined)
{
    for (const Combination &entry : table) {
        if (entry.combined == combined)
            return entry.pair;
    }
    return 0;
}

// Position of c's code unit in the list, or -1.
template <std::size_t N> int indexIn(const char16_t (&list)[N], QChar c)
{
    const auto *found = std::find(std::begin(list), std::end(list), c.unicode());
    return found == std::end(list) ? -1 : int(found - std::begin(list));
}

bool isSyllable(QChar c)
{
    return c.unicode() >= SyllableBase && c.unicode() <= LastSyllable;
}

// Every letter from the first vowel to the end of the jamo block is a vowel, so its medial number
// is code - FirstVowel.
bool isVowel(QChar c)
{
    return c.unicode() >= FirstVowel && c.unicode() <= LastJamo;
}

int initialIndex(QChar c)
{
    return indexIn(Initials, c);
}

// Index in the final list, 1..27; -1 for a letter that cannot end a syllable.
int finalIndex(QChar c)
{
    // A null character would match slot 0 of Finals and read as no final, hence the check.
    return c.isNull() ? -1 : indexIn(Finals, c);
}

QChar syllable(int initial, int medial, int final)
{
    // E.g. initial 1, medial 2, final 3: 0xAC00 + (1 * 21 + 2) * 28 + 3 = 0xAE87.
    return QChar(char16_t(SyllableBase + (initial * MedialCount + medial) * FinalCount + final));
}

struct Parts
{
    int initial;
    int medial;
    int final;
};

Parts partsOf(QChar syllable)
{
    const int offset = syllable.unicode() - SyllableBase;
    // Inverse of syllable(): offset 647 (0xAE87) gives 647 / 588 = 1, 647 % 588 / 28 = 59 / 28 =
    // 2, and 647 % 28 = 3.
    return { offset / SyllablesPerInitial, offset % SyllablesPerInitial / FinalCount, offset % FinalCount };
}

} // namespace

bool HangulComposer::isCompatibilityJamo(QChar c)
{
    return c.unicode() >= FirstJamo && c.unicode() <= LastJamo;
}

QString HangulComposer::splitSyllables(const QString &text)
{
    QString letters;
    letters.reserve(text.size() * 3);
    for (QChar c : text) {
        if (!isSyllable(c)) {
            letters += c;
            continue;
        }
        const Parts parts = partsOf(c);
        letters += QChar(Initials[parts.initial]);
        // A nonzero pair means the medial is combined, so it is written as its two vowels.
        if (const int pair = doubleMedialPairOf(parts.medial)) {
            const QPair<int, int> halves = unpackMedialPair(pair);
            letters += QChar(char16_t(FirstVowel + halves.first));
            letters += QChar(char16_t(FirstVowel + halves.second));
        } else {
            letters += QChar(char16_t(FirstVowel + parts.medial));
        }
        if (parts.final == 0)
            continue;
        // A combined final is written as its two letters, both looked up through Finals by final
        // number.
        if (const int pair = doubleFinalPairOf(parts.final)) {
            const QPair<int, int> halves = unpackFinalPair(pair);
            letters += QChar(Finals[halves.first]);
            letters += QChar(Finals[halves.second]);
        } else {
            letters += QChar(Finals[parts.final]);
        }
    }
    return letters;
}

QString HangulComposer::joinJamo(const QString &text)
{
    if (text.isEmpty())
        return {};
    // The first character is kept as it is; each later letter can merge only with the last
    // character of the result.
    QString result = text.left(1);
    for (int i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int at = result.size() - 1;
        const QChar last = result.at(at);
        // Anything outside the jamo block is copied, and the next letter cannot merge with it.
        if (!isCompatibilityJamo(c)) {
            result += c;
        } else if (!isSyllable(last)) {
            // A vowel after a lone initial consonant forms an open syllable; after a vowel, or a
            // consonant that cannot start a syllable, the letter stays separate.
            const int initial = initialIndex(last);
            if (initial >= 0 && isVowel(c))
                result[at] = syllable(initial, c.unicode() - FirstVowel, 0);
            else
                result += c;
        } else {
            const Parts parts = partsOf(last);
            const int final = finalIndex(c);
            // Open syllable: a consonant that can be a final closes it, and a vowel may combine
            // with the medial; e.g. 0xAC00 followed by final 4 becomes 0xAC04.
            if (parts.final == 0) {
                const int medial
                    = isVowel(c) ? combinedOf(DoubleMedials, pack(parts.medial, c.unicode() - FirstVowel)) : -1;
                if (final > 0)
                    result[at] = syllable(parts.initial, parts.medial, final);
                else if (medial >= 0)
                    result[at] = syllable(parts.initial, medial, 0);
                else
                    result += c;
            } else if (isVowel(c)) {
                // The final moves on: whole when it is a letter of its own, else its second half.
                const int medial = c.unicode() - FirstVowel;
                // E.g. 0xAC04 (final 4) followed by the first vowel: Finals[4] is initial 2,
                // giving 0xAC00 followed by 0xB098.
                const int whole = initialIndex(QChar(Finals[parts.final]));
                const int pair = doubleFinalPairOf(parts.final);
                if (whole >= 0) {
                    result[at] = syllable(parts.initial, parts.medial, 0);
                    result += syllable(whole, medial, 0);
                } else if (pair) {
                    // Final 3 unpacks to 1 and 19: the syllable keeps final 1, and Finals[19]
                    // becomes initial 9 of the new syllable.
                    const QPair<int, int> halves = unpackFinalPair(pair);
                    result[at] = syllable(parts.initial, parts.medial, halves.first);
                    result += syllable(initialIndex(QChar(Finals[halves.second])), medial, 0);
                } else {
                    result += c;
                }
            } else {
                // Closed syllable followed by a consonant: only a table pair merges, e.g. final 1
                // then final 19 gives 3; no combined final is the first half of any row.
                const int combined = final > 0 ? combinedOf(DoubleFinals, pack(parts.final, final)) : -1;
                if (combined >= 0)
                    result[at] = syllable(parts.initial, parts.medial, combined);
                else
                    result += c;
            }
        }
    }
    return result;
}

bool HangulComposer::isMedialIndex(int index)
{
    return index >= 0 && index < MedialCount;
}

bool HangulComposer::isFinalIndex(int index)
{
    // Zero is excluded because it means no final.
    return index > 0 && index < FinalCount;
}

int HangulComposer::packMedialPair(int first, int second)
{
    // Both tables share this layout; indices stay below 256, so each one fits its byte.
    return pack(first, second);
}

int HangulComposer::packFinalPair(int first, int second)
{
    return pack(first, second);
}

QPair<int, int> HangulComposer::unpackMedialPair(int pair)
{
    return { pair & 0xFF, pair >> 8 & 0xFF };
}

QPair<int, int> HangulComposer::unpackFinalPair(int pair)
{
    return { pair & 0xFF, pair >> 8 & 0xFF };
}

int HangulComposer::doubleMedialPairOf(int medial)
{
    return pairOf(DoubleMedials, medial);
}

int HangulComposer::doubleFinalPairOf(int final)
{
    return pairOf(DoubleFinals, final);
}
