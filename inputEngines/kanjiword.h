#ifndef KANJIWORD_H
#define KANJIWORD_H

#include "partofspeechpair.h"

#include <QString>

// One conversion candidate of the Japanese engine: a dictionary word, a kana or letter form of the input, or (as
// the bases of KanjiClause and KanjiSentence) a converted clause or sentence. A value: candidate lists hold words
// through QSharedPointer<KanjiWord>, and a clause or sentence copied into such a list becomes a plain word.
class KanjiWord
{
public:
    KanjiWord();
    KanjiWord(const QString &candidate, const QString &reading);
    KanjiWord(qint32 id, const QString &candidate, const QString &reading, const PartOfSpeechPair &partOfSpeech,
        qint32 frequency, qint32 attribute);
    KanjiWord(const KanjiWord &other) = default;
    KanjiWord &operator=(const KanjiWord &other) = default;
    virtual ~KanjiWord();

    virtual bool isClauseWord() const;
    virtual bool isSentenceWord() const;

    qint32 id = 0; // the dictionary's word number; 0 where no dictionary word stands behind it
    QString candidate; // the text offered
    QString reading; // the kana (or typed letters) it was found for
    qint32 frequency = 0; // the dictionary's or the clause converter's score
    PartOfSpeechPair partOfSpeech;
    qint32 attribute = 0; // flag word; 2 for a sentence joined from a head clause and a converted rest
};

#endif // KANJIWORD_H
