#ifndef PARTOFSPEECHPAIR_H
#define PARTOFSPEECHPAIR_H

#include <QtGlobal>

// A word's part of speech as the connection rules number it: its class on the left side and on the right side.
// (0, 0) stands for a word without a part of speech.
struct PartOfSpeechPair
{
    PartOfSpeechPair() = default;
    PartOfSpeechPair(qint32 leftClass, qint32 rightClass)
        : left(leftClass)
        , right(rightClass)
    {
    }

    bool operator==(const PartOfSpeechPair &other) const { return left == other.left && right == other.right; }
    bool operator!=(const PartOfSpeechPair &other) const { return !(*this == other); }

    qint32 left = 0;
    qint32 right = 0;
};

#endif // PARTOFSPEECHPAIR_H
