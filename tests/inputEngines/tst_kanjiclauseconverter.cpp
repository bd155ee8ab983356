/*
 * Checks KanjiClauseConverterJAJP against the kanjifixture dictionary images. Every test builds
 * its own KanjiDictionary over m_images and attaches it with attachDictionary. Only then does it
 * ask for clauseCandidates of one reading or convertSentence of a whole one. Without an attached,
 * living dictionary whose rule image was accepted, both calls answer empty or null. describe turns
 * clauses into "candidate:frequency" strings so that a whole ranked list compares in one QCOMPARE.
 * The tests pin the ranking and fallback frequencies, how a sentence's frequency adds up over its
 * clauses, the 50-character limit, the 20-character clause length and the emptying of caches on
 * attach.
 */
#include "kanjiclauseconverterjajp.h"
#include "kanjidictionary.h"
#include "kanjifixture.h"

#include <QTest>

using namespace kanjifixture;

namespace {

// "candidate:frequency" per clause.
QStringList describe(const QList<KanjiClause> &clauses)
{
    // Keeps the clauses in order, so the comparison checks the ranking as well as the texts.
    QStringList texts;
    for (const KanjiClause &clause : clauses)
        texts << QStringLiteral("%1:%2").arg(clause.candidate).arg(clause.frequency);
    return texts;
}

} // namespace

class TestKanjiClauseConverter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsClauseCandidates_data();
    void listsClauseCandidates();
    void convertsSentences_data();
    void convertsSentences();
    void coversLongReadingsWithSeveralClauses();
    void convertsLongRunsOfOneParticle();
    void needsALivingDictionaryWithRules();
    void attachingEmptiesTheCaches();

private:
    // Loaded once in initTestCase; tests that need altered bytes copy it and call bind() on the
    // copy, leaving this one intact.
    Images m_images;
};

void TestKanjiClauseConverter::initTestCase()
{
    m_images = images();
}

void TestKanjiClauseConverter::listsClauseCandidates_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QStringList>("clauses");

    // Stems of slot 5 (400 .. 500: level 63 gives 500, level 40 463), endings of slot 6, the reading itself at
    // -1001 per character.
    QTest::newRow("stem and two endings") << "かきました" << QStringList { "書きました:500", "かきました:-5005" };
    // Equal frequencies keep the order found; the fallback stem with は comes before the bare fallback.
    QTest::newRow("equal frequencies") << "がっこうは"
                                       << QStringList { "学校は:500", "学考は:500", "がっこうは:-4004",
                                              "がっこうは:-5005" };
    // 書き only joins まし: it never stands alone.
    QTest::newRow("stems alone") << "かき" << QStringList { "柿:463", "かき:-2002" };
    // A lone particle gets only the kana fallback, which is -1001 for one character.
    QTest::newRow("one character") << "は" << QStringList { "は:-1001" };
    QTest::newRow("single-kanji slot") << "か" << QStringList { "火:1", "か:-1001" };
    // An empty reading gives no clause at all, not even a fallback.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("50 characters") << QString(50, QChar(u'ぬ'))
                                   << QStringList { QString(50, QChar(u'ぬ')) + ":-50050" };
    // One character more than the 50 of the row above, and nothing is found, the fallback
    // included.
    QTest::newRow("51 characters") << QString(51, QChar(u'ぬ')) << QStringList();
}

void TestKanjiClauseConverter::listsClauseCandidates()
{
    QFETCH(QString, reading);
    QFETCH(QStringList, clauses);

    // A fresh dictionary and converter for each row, so no cache from an earlier row answers for
    // this one.
    KanjiDictionary dictionary(m_images.images);
    KanjiClauseConverterJAJP converter;
    converter.attachDictionary(&dictionary);
    const QList<KanjiClause> found = converter.clauseCandidates(reading);
    QCOMPARE(describe(found), clauses);
    for (const KanjiClause &clause : found)
        QCOMPARE(clause.reading, reading);
    // The second time from the caches, with the same answer.
    QCOMPARE(describe(converter.clauseCandidates(reading)), clauses);
}

void TestKanjiClauseConverter::convertsSentences_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("clauses");
    QTest::addColumn<int>("frequency");

    // A sentence scores each clause's frequency less 1000: 500 - 1000 = -500 for one clause, and
    // twice that for two.
    QTest::newRow("one clause") << "かきました"
                                << "書きました" << 500 - 1000;
    QTest::newRow("two clauses") << "かきましたがっこうは"
                                 << "書きました|学校は" << 2 * (500 - 1000);
    // The kana fallback of ぬ is -1001, and the clause penalty makes it -2001.
    QTest::newRow("fallback of one character") << "ぬ"
                                               << "ぬ" << -1001 - 1000;
    QTest::newRow("fallback of three") << "ぬぬぬ"
                                       << "ぬぬぬ" << -1001 * 3 - 1000;
    // Twenty characters still fit in one clause, so the penalty is taken once: -20020 - 1000 =
    // -21020.
    QTest::newRow("fallback of twenty") << QString(20, QChar(u'ぬ')) << QString(20, QChar(u'ぬ')) << -1001 * 20 - 1000;
}

void TestKanjiClauseConverter::convertsSentences()
{
    QFETCH(QString, reading);
    QFETCH(QString, clauses);
    QFETCH(int, frequency);

    KanjiDictionary dictionary(m_images.images);
    KanjiClauseConverterJAJP converter;
    converter.attachDictionary(&dictionary);
    const QSharedPointer<KanjiSentence> sentence = converter.convertSentence(reading);
    QVERIFY(sentence);
    QStringList texts;
    QString joinedReading;
    for (const KanjiClause &clause : sentence->clauses) {
        texts << clause.candidate;
        joinedReading += clause.reading;
    }
    QCOMPARE(texts.join(QLatin1Char('|')), clauses);
    // The sentence text is the clause candidates joined with nothing between them.
    QCOMPARE(sentence->candidate, texts.join(QString()));
    QCOMPARE(sentence->reading, reading);
    QCOMPARE(joinedReading, reading);
    QCOMPARE(sentence->frequency, frequency);
    // An empty reading gives a null sentence rather than an empty one.
    QVERIFY(converter.convertSentence(QString()).isNull());
}

void TestKanjiClauseConverter::coversLongReadingsWithSeveralClauses()
{
    KanjiDictionary dictionary(m_images.images);
    KanjiClauseConverterJAJP converter;
    converter.attachDictionary(&dictionary);
    const QString reading(25, QChar(u'ぬ'));
    const QSharedPointer<KanjiSentence> sentence = converter.convertSentence(reading);
    QVERIFY(sentence);
    QVERIFY(sentence->clauses.size() >= 2);
    for (const KanjiClause &clause : sentence->clauses)
        QVERIFY(clause.reading.size() <= 20);
    QCOMPARE(sentence->reading, reading);
    // -1001 per character with a 1000 penalty for each of exactly two clauses: -25025 - 2000 =
    // -27025.
    QCOMPARE(sentence->frequency, -1001 * 25 - 2 * 1000);
}

// Two particles of one reading that may follow each other: without a bound the ending patterns of a long run
// double with every character.
void TestKanjiClauseConverter::convertsLongRunsOfOneParticle()
{
    KanjiDictionary dictionary(m_images.images);
    KanjiClauseConverterJAJP converter;
    converter.attachDictionary(&dictionary);
    const QString reading(50, QChar(u'の'));
    // Fifty characters are within the limit, so this call must finish and return candidates.
    const QList<KanjiClause> clauses = converter.clauseCandidates(reading);
    QVERIFY(!clauses.isEmpty());
    for (const KanjiClause &clause : clauses)
        QCOMPARE(clause.candidate, reading);
    // The best candidate scores -1001, unlike the -50050 of the 50-character ぬ fallback.
    QCOMPARE(clauses.first().frequency, -1001);
    const QSharedPointer<KanjiSentence> sentence = converter.convertSentence(reading);
    QVERIFY(sentence);
    QCOMPARE(sentence->reading, reading);
}

void TestKanjiClauseConverter::needsALivingDictionaryWithRules()
{
    KanjiClauseConverterJAJP converter;
    // No dictionary is attached yet.
    QVERIFY(converter.clauseCandidates(QStringLiteral("かき")).isEmpty());
    QVERIFY(converter.convertSentence(QStringLiteral("かき")).isNull());

    {
        KanjiDictionary dictionary(m_images.images);
        converter.attachDictionary(&dictionary);
        QVERIFY(!converter.clauseCandidates(QStringLiteral("かき")).isEmpty());
    }
    // The dictionary was destroyed at the end of the block, and the converter answers empty again
    // instead of reading it.
    QVERIFY(converter.clauseCandidates(QStringLiteral("かき")).isEmpty());
    QVERIFY(converter.convertSentence(QStringLiteral("かき")).isNull());

    Images noRules = m_images;
    // Spoiling the first byte of the rule image makes the dictionary refuse it; bind() points the
    // copy's images at the changed bytes.
    noRules.data[KanjiRuleImage][0] = 'X';
    noRules.bind();
    KanjiDictionary withoutRules(noRules.images);
    converter.attachDictionary(&withoutRules);
    QVERIFY(converter.clauseCandidates(QStringLiteral("かき")).isEmpty());
    QVERIFY(converter.convertSentence(QStringLiteral("かき")).isNull());
}

void TestKanjiClauseConverter::attachingEmptiesTheCaches()
{
    KanjiDictionary dictionary(m_images.images);
    KanjiClauseConverterJAJP converter;
    converter.attachDictionary(&dictionary);
    QCOMPARE(describe(converter.clauseCandidates(QStringLiteral("かき"))), (QStringList { "柿:463", "かき:-2002" }));

    Images other = m_images;
    // Slot 5 now holds only 牡蠣 at level 0, which ranks at the slot's base of 400.
    other.data[5] = indexed({ word(QStringLiteral("かき"), QStringLiteral("牡蠣"), Noun, NounRight, 0) }, 0, false);
    other.bind();
    KanjiDictionary otherDictionary(other.images);
    converter.attachDictionary(&otherDictionary);
    // Had the converter kept its cache, 柿:463 from the old dictionary would come back here.
    QCOMPARE(describe(converter.clauseCandidates(QStringLiteral("かき"))), (QStringList { "牡蠣:400", "かき:-2002" }));
}

QTEST_GUILESS_MAIN(TestKanjiClauseConverter)
#include "tst_kanjiclauseconverter.moc"
