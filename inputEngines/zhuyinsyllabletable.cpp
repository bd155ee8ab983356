/*
 * Turns Bopomofo text into the numbers the Zhuyin dictionary rows are kept by. syllableIndexOf
 * takes off a leading initial and passes the rest to finalIndexOf, which reads a simple final from
 * its code point and a compound final through the Medials table; the two combine as initial + 22 *
 * final. Tone marks are numbered apart, by their position in Tones, and splitTone separates a
 * trailing mark from the syllable before it.
 */
#include "zhuyinsyllabletable.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char16_t NoInitialMark = 0x3104; // below the first initial
constexpr char16_t LastInitial = 0x3119;
constexpr char16_t FinalBase = 0x3119; // simple final index = letter - FinalBase
constexpr int InitialsPerFinal = 22;

// One medial: base is the final index of the medial alone, and its compound finals follow in the
// order of list, so the n-th entry of list (counting from 0) has the index base + 1 + n.
struct Medial
{
    char16_t letter;
    int base;
    const char16_t *list;
    int count;
};

constexpr char16_t IList[] = { 0x311A, 0x311B, 0x311D, 0x311E, 0x3120, 0x3121, 0x3122, 0x3123, 0x3124, 0x3125 };
constexpr char16_t UList[] = { 0x311A, 0x311B, 0x311E, 0x311F, 0x3122, 0x3123, 0x3124, 0x3125 };
constexpr char16_t VList[] = { 0x311D, 0x3122, 0x3123, 0x3125 };

constexpr Medial Medials[] = {
    { 0x3127, 14, IList, int(std::size(IList)) },
    { 0x3128, 25, UList, int(std::size(UList)) },
    { 0x3129, 34, VList, int(std::size(VList)) },
};

// The space stands first, so toneIndexOf gives 0 both for it and for any character not in this
// list.
constexpr char16_t Tones[] = { 0x0020, 0x02D9, 0x02CA, 0x02C7, 0x02CB };

const Medial *medialOf(QChar c)
{
    for (const Medial &medial : Medials) {
        if (c.unicode() == medial.letter)
            return &medial;
    }
    return nullptr;
}

} // namespace

int ZhuyinSyllableTable::initialIndexOf(QChar c)
{
    if (c.unicode() > LastInitial)
        return 0;
    if (c.unicode() < NoInitialMark)
        return -1;
    return c.unicode() - NoInitialMark;
}

int ZhuyinSyllableTable::finalIndexOf(const QString &final)
{
    if (final.isEmpty())
        return 0;
    if (final.size() > 2)
        return -1;
    const QChar first = final.at(0);
    if (first.unicode() < Medials[0].letter)
        return int(first.unicode()) - FinalBase;
    const Medial *medial = medialOf(first);
    if (!medial)
        return -1;
    if (final.size() == 1)
        return medial->base;
    const char16_t *end = medial->list + medial->count;
    const char16_t *found = std::find(medial->list, end, final.at(1).unicode());
    // For U+3128 followed by U+3125, which is UList entry 7, the index is 25 + 1 + 7 = 33; a
    // second letter missing from the list gives -1.
    return found == end ? -1 : medial->base + 1 + int(found - medial->list);
}

int ZhuyinSyllableTable::syllableIndexOf(const QString &syllable)
{
    if (syllable.isEmpty())
        return -1;
    const QChar first = syllable.at(0);
    if (first.unicode() < NoInitialMark)
        return -1;
    int initial = 0;
    QString final = syllable;
    // U+3104 itself and letters above U+3119 count as no initial, so the whole text is read as the
    // final.
    if (first.unicode() > NoInitialMark && first.unicode() <= LastInitial) {
        initial = first.unicode() - NoInitialMark;
        final = syllable.mid(1);
    }
    const int finalIndex = finalIndexOf(final);
    if (finalIndex < 0)
        return -1;
    // U+3105 U+311A gives 1 + 22 * 1 = 23; the largest, initial 21 with final 38, gives 857.
    return initial + InitialsPerFinal * finalIndex;
}

int ZhuyinSyllableTable::toneIndexOf(QChar c)
{
    const auto *found = std::find(std::begin(Tones), std::end(Tones), c.unicode());
    return found == std::end(Tones) ? 0 : int(found - std::begin(Tones));
}

int ZhuyinSyllableTable::toneCount()
{
    return int(std::size(Tones));
}

bool ZhuyinSyllableTable::isToneMark(QChar c)
{
    return std::find(std::begin(Tones), std::end(Tones), c.unicode()) != std::end(Tones);
}

bool ZhuyinSyllableTable::isMedialVowel(QChar c)
{
    return medialOf(c) != nullptr;
}

QStringList ZhuyinSyllableTable::splitTone(const QString &input)
{
    if (input.isEmpty())
        return {};
    const QChar last = input.back();
    if (!isToneMark(last))
        return { input, QStringLiteral(" ") };
    const QString syllable = input.left(input.size() - 1);
    if (syllable.isEmpty())
        return {};
    return { syllable, QString(last) };
}
