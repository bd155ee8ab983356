/*
 * Builds a sentence from a single clause, or by putting a head clause in front of an already
 * converted rest and merging their texts and clause lists.
 */
#include "kanjisentence.h"

KanjiSentence::KanjiSentence() = default;

KanjiSentence::KanjiSentence(const KanjiClause &head)
    : KanjiWord(head.id, head.candidate, head.reading, head.partOfSpeech, head.frequency, head.attribute)
    , clauses({ head })
{
}

// For head "A" and a rest with clauses [B, C], the candidate becomes "A" + "BC", the clauses
// become [A, B, C] and the frequencies are summed.
KanjiSentence::KanjiSentence(const KanjiClause &head, const KanjiSentence &rest)
    : KanjiWord(head.id, head.candidate + rest.candidate, head.reading + rest.reading,
        PartOfSpeechPair(head.partOfSpeech.left, rest.partOfSpeech.right), head.frequency + rest.frequency, 2)
    , clauses({ head })
{
    clauses += rest.clauses;
}

KanjiSentence::~KanjiSentence() = default;

bool KanjiSentence::isSentenceWord() const
{
    return true;
}
