/*
 * Checks the Japanese converter's value types: KanjiWord, KanjiClause with its clause reading,
 * KanjiSentence built from clauses, and ComposingSegment pointing to a shared clause. The
 * constructor tests fix which fields each record copies and which it resets. The joining test
 * shows how a sentence combines a head clause with a rest sentence. The last tests cover copying
 * into base-class lists and sharing one clause between segment copies.
 */
#include "composingsegment.h"
#include "kanjisentence.h"

#include <QSharedPointer>
#include <QTest>

class TestJapaneseRecords : public QObject
{
    Q_OBJECT

private slots:
    void shouldConstructEveryRecord()
    {
        const KanjiWord empty;
        QCOMPARE(empty.id, 0);
        QVERIFY(empty.candidate.isEmpty() && empty.reading.isEmpty());
        QCOMPARE(empty.frequency, 0);
        QCOMPARE(empty.partOfSpeech, PartOfSpeechPair(0, 0));
        QCOMPARE(empty.attribute, 0);

        const KanjiWord texts(QStringLiteral("学校"), QStringLiteral("がっこう"));
        QCOMPARE(texts.candidate, QStringLiteral("学校"));
        QCOMPARE(texts.reading, QStringLiteral("がっこう"));
        QCOMPARE(texts.id, 0);
        QCOMPARE(texts.partOfSpeech, PartOfSpeechPair());

        const KanjiWord full(7, QStringLiteral("書き"), QStringLiteral("かき"), PartOfSpeechPair(3, 4), 450, 9);
        QCOMPARE(full.id, 7);
        QCOMPARE(full.partOfSpeech, PartOfSpeechPair(3, 4));
        QCOMPARE(full.frequency, 450);
        QCOMPARE(full.attribute, 9);

        // A clause takes the word's fields but its reading and attribute.
        const KanjiClause clause(QStringLiteral("かきました"), full);
        QCOMPARE(clause.id, 7);
        QCOMPARE(clause.candidate, QStringLiteral("書き"));
        QCOMPARE(clause.reading, QStringLiteral("かきました"));
        QCOMPARE(clause.frequency, 450);
        QCOMPARE(clause.partOfSpeech, PartOfSpeechPair(3, 4));
        // The clause resets attribute to 0 even though the word's attribute is 9.
        QCOMPARE(clause.attribute, 0);

        const KanjiSentence none;
        QVERIFY(none.clauses.isEmpty());
        QCOMPARE(none.attribute, 0);

        KanjiClause head(QStringLiteral("わたしは"), KanjiWord(2, QStringLiteral("私は"), {}, { 11, 12 }, 300, 0));
        head.attribute = 5;
        // A one-clause sentence takes all the clause's fields, including its attribute, and lists
        // that clause.
        const KanjiSentence single(head);
        QCOMPARE(single.id, 2);
        QCOMPARE(single.candidate, QStringLiteral("私は"));
        QCOMPARE(single.reading, QStringLiteral("わたしは"));
        QCOMPARE(single.frequency, 300);
        QCOMPARE(single.partOfSpeech, PartOfSpeechPair(11, 12));
        QCOMPARE(single.attribute, 5);
        QCOMPARE(single.clauses.size(), 1);
        QVERIFY(single.isSentenceWord() && !single.isClauseWord());
        QVERIFY(single.clauses.first().isClauseWord());
    }

    void shouldJoinAHeadClauseAndARestSentence()
    {
        const KanjiClause head(
            QStringLiteral("わたしは"), KanjiWord(2, QStringLiteral("私は"), {}, { 11, 12 }, 300, 0));
        KanjiSentence rest(
            KanjiClause(QStringLiteral("がくせい"), KanjiWord(3, QStringLiteral("学生"), {}, { 21, 22 }, 40, 0)),
            KanjiSentence(
                KanjiClause(QStringLiteral("です"), KanjiWord(4, QStringLiteral("です"), {}, { 31, 32 }, 50, 0))));
        rest.frequency = 1000; // not the sum of its clauses: the joined sentence adds the rest's own

        const KanjiSentence sentence(head, rest);
        QCOMPARE(sentence.clauses.size(), 3);
        QCOMPARE(sentence.clauses.at(0).candidate, QStringLiteral("私は"));
        QCOMPARE(sentence.clauses.at(2).reading, QStringLiteral("です"));
        // id and the left part of speech come from the head, and the right part of speech from the
        // last clause, giving 11 and 32.
        QCOMPARE(sentence.id, 2);
        // Candidate and reading are the clauses' texts joined in order.
        QCOMPARE(sentence.candidate, QStringLiteral("私は学生です"));
        QCOMPARE(sentence.reading, QStringLiteral("わたしはがくせいです"));
        // The head's 300 plus the rest's own 1000 gives 1300; the clause frequencies 40 and 50 are
        // not added.
        QCOMPARE(sentence.frequency, 1300);
        QCOMPARE(sentence.partOfSpeech, PartOfSpeechPair(11, 32));
        QCOMPARE(sentence.attribute, 2);

        KanjiSentence copy;
        // Assignment keeps the clause list and the sentence kind.
        copy = sentence;
        QCOMPARE(copy.clauses.size(), 3);
        QCOMPARE(copy.frequency, 1300);
        QVERIFY(copy.isSentenceWord());
    }

    void shouldBecomePlainWordsInSharedWordLists()
    {
        const KanjiClause clause(QStringLiteral("かき"), KanjiWord(7, QStringLiteral("書き"), {}, { 3, 4 }, 450, 0));
        const KanjiSentence sentence(clause);
        QList<QSharedPointer<KanjiWord>> words;
        // create builds plain KanjiWord objects from the clause and the sentence, so their clause
        // and sentence parts are cut off.
        words << QSharedPointer<KanjiWord>::create(clause) << QSharedPointer<KanjiWord>::create(sentence);
        for (const QSharedPointer<KanjiWord> &word : words) {
            QVERIFY(!word->isClauseWord());
            QVERIFY(!word->isSentenceWord());
            QCOMPARE(word->candidate, QStringLiteral("書き"));
            QCOMPARE(word->frequency, 450);
        }
        // Through a pointer to the base a clause still answers as a clause.
        const KanjiWord &asWord = clause;
        QVERIFY(asWord.isClauseWord() && !asWord.isSentenceWord());
    }

    void shouldShareTheClauseOfASegmentWithItsCopies()
    {
        const ComposingSegment typed;
        // A segment made without a clause has first and last at -1 and a null clause.
        QCOMPARE(typed.first, -1);
        QCOMPARE(typed.last, -1);
        QVERIFY(typed.clause.isNull());

        ComposingSegment segment(QStringLiteral("書き"), 0, 1,
            QSharedPointer<KanjiClause>::create(QStringLiteral("かき"), KanjiWord(QStringLiteral("書き"), {})));
        // The copy holds the same shared pointer, so an edit through segment is seen through copy.
        const ComposingSegment copy = segment;
        segment.clause->candidate = QStringLiteral("描き");
        QCOMPARE(copy.clause->candidate, QStringLiteral("描き"));
    }
};

QTEST_GUILESS_MAIN(TestJapaneseRecords)
#include "tst_japaneserecords.moc"
