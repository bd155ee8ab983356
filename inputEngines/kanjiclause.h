#ifndef KANJICLAUSE_H
#define KANJICLAUSE_H

#include "kanjiword.h"

// One converted stretch of a reading: a stem word with its ending, as the clause converter forms it.
class KanjiClause : public KanjiWord
{
public:
    // The word's id, candidate, frequency and part of speech with the given reading; attribute 0.
    KanjiClause(const QString &reading, const KanjiWord &word);
    KanjiClause(const KanjiClause &other) = default;
    KanjiClause &operator=(const KanjiClause &other) = default;
    ~KanjiClause() override;

    bool isClauseWord() const override;
};

#endif // KANJICLAUSE_H
