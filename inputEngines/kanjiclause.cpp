/*
 * Turns a found word into a clause under the reading it covers, with attribute always 0.
 */
#include "kanjiclause.h"

KanjiClause::KanjiClause(const QString &reading, const KanjiWord &word)
    : KanjiWord(word.id, word.candidate, reading, word.partOfSpeech, word.frequency, 0)
{
}

KanjiClause::~KanjiClause() = default;

bool KanjiClause::isClauseWord() const
{
    return true;
}
