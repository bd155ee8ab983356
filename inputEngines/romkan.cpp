/*
 * Converts the romaji just typed before the layer-1 cursor. It tries the last four, three, two and
 * one segments as a key, longest first, and replaces the first match with the table value. A
 * multi-character value is split so that its last character becomes a segment of its own. The
 * three converters differ only in the table they pass.
 */
#include "romkan.h"

#include "composingtext.h"
#include "romajitable.h"

namespace {

// The longest romaji key ("ltsu").
constexpr int LongestKey = 4;

bool isUpperCase(QChar c)
{
    // Characters other than ASCII go by Unicode category, so a full-width capital also counts.
    if (c.unicode() <= 0x7F)
        return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
    return c.category() == QChar::Letter_Uppercase;
}

} // namespace

Romkan::Romkan(QObject *parent)
    : LetterConverter(parent)
{
}

Romkan::~Romkan() = default;

bool Romkan::convertLetters(ComposingText *text)
{
    return convertByRomajiTable(text, RomajiTable::romajiToHiragana());
}

bool Romkan::convertByRomajiTable(ComposingText *text, const RomajiTable &table)
{
    if (!text)
        return false;
    const int cursor = text->cursorOf(1);
    if (cursor < 1)
        return false;

    // Trying the longest key first lets "ltsu" win over "tsu" and "su".
    for (int n = qMin(cursor, LongestKey); n >= 1; --n) {
        const QString key = text->joinSegments(1, cursor - n, cursor - 1);
        if (key.isEmpty())
            continue;
        QString value = table.lookup(key.toLower());
        if (value.isEmpty())
            continue;
        // An uppercase last letter uppercases the value: "bB" gives "っB".
        if (isUpperCase(key.back()))
            value = value.toUpper();

        const int first = text->segmentAt(1, cursor - n).first;
        const int last = text->segmentAt(1, cursor - 1).last;
        QList<ComposingSegment> segments;
        if (value.size() == 1) {
            segments.append(ComposingSegment(value, first, last));
        } else {
            // A trailing letter that may start the next syllable stays a segment of its own.
            segments.append(ComposingSegment(value.left(value.size() - 1), first, last - 1));
            // Example: "nk" gives "ん" over the range up to last - 1 and "k" on last alone, so "k"
            // can join the next vowel.
            segments.append(ComposingSegment(value.right(1), last, last));
        }
        text->replaceSegmentsBeforeCursor(1, segments, n);
        return true;
    }
    return false;
}
