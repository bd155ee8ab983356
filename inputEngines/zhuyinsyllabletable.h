#ifndef ZHUYINSYLLABLETABLE_H
#define ZHUYINSYLLABLETABLE_H

#include <QChar>
#include <QString>
#include <QStringList>

// Classifies Bopomofo letters and numbers Zhuyin syllables. Initials U+3105..U+3119 have the indexes 1..21
// (0 = no initial); the simple finals U+311A..U+3126 have 1..13, the medials U+3127, U+3128, U+3129 have 14, 25
// and 34 alone and are followed by their compound finals (15..24, 26..33, 35..38; 0 = no final). A syllable's
// index is initial + 22 * final, 0..857. The five tones are, in order: first (written as a space or nothing),
// neutral U+02D9, second U+02CA, third U+02C7 and fourth U+02CB; the tone always stands last in a syllable.
class ZhuyinSyllableTable
{
public:
    static constexpr int SyllableCount = 858;

    // Above U+3119: 0; below U+3104: -1; else c - U+3104 (1..21 for the initials, 0 for U+3104).
    static int initialIndexOf(QChar c);
    // 0..38, or below 0 for text that is no final.
    static int finalIndexOf(const QString &final);
    // 0..857, or -1.
    static int syllableIndexOf(const QString &syllable);
    // The tone's position in the tone list; 0 (first tone) for a character that is no tone mark.
    static int toneIndexOf(QChar c);
    static int toneCount();
    // One of the five tone characters, the space included.
    static bool isToneMark(QChar c);
    static bool isMedialVowel(QChar c);
    // {syllable, tone character}; " " when the input carries no mark; empty for empty input or a lone mark.
    static QStringList splitTone(const QString &input);
};

#endif // ZHUYINSYLLABLETABLE_H
