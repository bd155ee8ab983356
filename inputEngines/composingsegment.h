#ifndef COMPOSINGSEGMENT_H
#define COMPOSINGSEGMENT_H

#include "kanjiclause.h"

#include <QSharedPointer>
#include <QString>

// One segment of a layer of the Japanese composing text: its text and the range of segments of the layer below
// that it covers (inclusive; -1 .. -1 for a typed character, which covers nothing). A converted segment shares
// the clause it was converted to with every copy.
struct ComposingSegment
{
    ComposingSegment() = default;
    explicit ComposingSegment(const QString &segmentText, qint32 firstBelow = -1, qint32 lastBelow = -1,
        QSharedPointer<KanjiClause> clauseOf = {})
        : text(segmentText)
        , first(firstBelow)
        , last(lastBelow)
        , clause(clauseOf)
    {
    }

    QString text;
    qint32 first = -1;
    qint32 last = -1;
    QSharedPointer<KanjiClause> clause;
};

#endif // COMPOSINGSEGMENT_H
