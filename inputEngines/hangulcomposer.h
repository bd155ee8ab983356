#ifndef HANGULCOMPOSER_H
#define HANGULCOMPOSER_H

#include <QPair>
#include <QString>

// Joins Korean letters (compatibility jamo U+3131..U+3163) into precomposed syllables (U+AC00..U+D7A3) and
// splits syllables back into letters, as typed on a two-set keyboard. A syllable is U+AC00 + (initial * 21 +
// medial) * 28 + final, with initial 0..18, medial 0..20 and final 0..27 (0 = none). Stateless.
class HangulComposer
{
public:
    static bool isCompatibilityJamo(QChar c);
    // Every syllable as its letters: initial, medial (a combined medial as its two letters), then the final if any
    // (a combined final as its two letters). Other characters are copied.
    static QString splitSyllables(const QString &text);
    // Each letter joined, left to right, with the character before it: a vowel after an initial makes a
    // syllable, a consonant becomes a syllable's final or combines with it, a vowel after a final takes that final
    // (or the second half of a combined final) as the initial of a new syllable.
    static QString joinJamo(const QString &text);

    static bool isMedialIndex(int index); // 0..20
    static bool isFinalIndex(int index); // 1..27
    // first | second << 8
    static int packMedialPair(int first, int second);
    static int packFinalPair(int first, int second);
    // {low byte, next byte}
    static QPair<int, int> unpackMedialPair(int pair);
    static QPair<int, int> unpackFinalPair(int pair);
    // The packed pair whose combination is the given medial or final index; 0 when it is no combination.
    static int doubleMedialPairOf(int medial);
    static int doubleFinalPairOf(int final);
};

#endif // HANGULCOMPOSER_H
