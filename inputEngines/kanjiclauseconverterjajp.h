#ifndef KANJICLAUSECONVERTERJAJP_H
#define KANJICLAUSECONVERTERJAJP_H

#include "kanjiclause.h"
#include "kanjisentence.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class KanjiDictionary;
class KanjiClauseConverterJAJPPrivate;

// Turns a kana reading into clauses (a stem word, or the reading itself, optionally followed by an ending pattern
// of particles and auxiliaries) that the rule image's connection matrix allows: all candidate clauses of one
// reading, or the best split of a whole reading into clauses. Borrows the engine's dictionary through a guarded
// pointer and sets the dictionary's slots before each of its searches; lookups are cached until the next attach.
class KanjiClauseConverterJAJP : public QObject
{
    Q_OBJECT
    Q_DECLARE_PRIVATE(KanjiClauseConverterJAJP)

public:
    explicit KanjiClauseConverterJAJP(QObject *parent = nullptr);
    ~KanjiClauseConverterJAJP() override;

    // Takes the dictionary (not owned): reads its connection matrix and parts of speech, clears its slots and
    // approximations and empties the caches.
    void attachDictionary(KanjiDictionary *dictionary);
    // Every clause of the reading that may stand alone, best first (equal frequencies in the order found); empty
    // without a living dictionary or connection matrix, or for a reading over 50 code units.
    QList<KanjiClause> clauseCandidates(const QString &reading);
    // The best split of the reading into clauses of at most 20 code units; null for an empty reading or without a
    // living dictionary or connection matrix.
    QSharedPointer<KanjiSentence> convertSentence(const QString &reading);
};

#endif // KANJICLAUSECONVERTERJAJP_H
