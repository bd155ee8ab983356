#ifndef KANJISENTENCE_H
#define KANJISENTENCE_H

#include "kanjiclause.h"

#include <QList>

// A converted reading as clauses in reading order. Its own word fields describe the whole: the candidate and the
// reading are the clauses' joined.
class KanjiSentence : public KanjiWord
{
public:
    KanjiSentence();
    // The head's fields; clauses = [head].
    explicit KanjiSentence(const KanjiClause &head);
    // The head followed by the rest: texts and frequencies added, part of speech (head left, rest right),
    // attribute 2, id of the head.
    KanjiSentence(const KanjiClause &head, const KanjiSentence &rest);
    KanjiSentence(const KanjiSentence &other) = default;
    KanjiSentence &operator=(const KanjiSentence &other) = default;
    ~KanjiSentence() override;

    bool isSentenceWord() const override;

    QList<KanjiClause> clauses;
};

#endif // KANJISENTENCE_H
