/*
 * Constructors of the candidate value. Both type queries answer false here; KanjiSentence
 * overrides isSentenceWord to answer true.
 */
#include "kanjiword.h"

KanjiWord::KanjiWord() = default;

// The two-text form leaves id, frequency and attribute at 0 and the part of speech at its default.
KanjiWord::KanjiWord(const QString &candidate, const QString &reading)
    : candidate(candidate)
    , reading(reading)
{
}

KanjiWord::KanjiWord(qint32 id, const QString &candidate, const QString &reading, const PartOfSpeechPair &partOfSpeech,
    qint32 frequency, qint32 attribute)
    : id(id)
    , candidate(candidate)
    , reading(reading)
    , frequency(frequency)
    , partOfSpeech(partOfSpeech)
    , attribute(attribute)
{
}

KanjiWord::~KanjiWord() = default;

bool KanjiWord::isClauseWord() const
{
    return false;
}

bool KanjiWord::isSentenceWord() const
{
    return false;
}
