/*
 * Checks KanjiEngineJAJP over the kanjifixture images, driven as the input method drives it. type
 * fills a ComposingText through Romkan, then predictWords, or placeCursor followed by
 * convertClauses, does the work, and candidates are drained with takeCandidate until it returns
 * null. Prediction lists dictionary words first, then clause candidates, then the kana and letter
 * forms of the reading. Conversion writes clauses to layer 2 and keeps the sentence for
 * prepareClauseCandidates. Other tests cover which dictionary slots prediction binds by reading
 * length, the 100-word cap, a refused rule image, the previous word kept by rememberChosenWord and
 * dictionary type 4.
 */
#include "composingtext.h"
#include "kanjidictionary.h"
#include "kanjienginejajp.h"
#include "kanjifixture.h"
#include "kanjisentence.h"
#include "romkan.h"

#include <QTest>

using namespace kanjifixture;

namespace {

// Typed as the input method does: through layers 0 and 1, then romaji to kana.
void type(ComposingText &text, const QString &letters)
{
    // A fresh Romkan for each call, so nothing from an earlier call carries over.
    Romkan romkan;
    for (QChar letter : letters) {
        // Each letter goes into layers 0 and 1 before convertLetters turns the romaji typed so far
        // into kana.
        text.insertSegmentThrough(0, 1, ComposingSegment(QString(letter)));
        romkan.convertLetters(&text);
    }
}

QStringList takeAll(KanjiEngineJAJP &engine)
{
    QStringList candidates;
    // Drains every candidate until takeCandidate returns null.
    while (const QSharedPointer<KanjiWord> word = engine.takeCandidate())
        candidates << word->candidate;
    return candidates;
}

QStringList layer(const ComposingText &text, int number)
{
    QStringList segments;
    // Each segment appears as its text with the first and last layer-1 positions it covers, so 学校は
    // 5..9 spans five kana.
    for (const ComposingSegment &segment : text.segmentList(number))
        segments << QStringLiteral("%1 %2..%3").arg(segment.text).arg(segment.first).arg(segment.last);
    return segments;
}

} // namespace

class TestKanjiEngineJAJP : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsDictionaryThenClauseThenKanaCandidates_data();
    void listsDictionaryThenClauseThenKanaCandidates();
    void takesAtMostHundredDictionaryWords();
    void enablesSlotsByReadingLength_data();
    void enablesSlotsByReadingLength();
    void keepsRulesOutWhenTheRuleImageIsRefused();
    void convertsTheHeadClauseBeforeTheCursor_data();
    void convertsTheHeadClauseBeforeTheCursor();
    void listsTheCandidatesOfOneClause();
    void remembersTheChosenWord();
    void listsOnlyKanaForDictionaryType4();

private:
    // Loaded once; each test builds its own engine over these images or over a changed copy.
    Images m_images;
};

void TestKanjiEngineJAJP::initTestCase()
{
    m_images = images();
}

void TestKanjiEngineJAJP::listsDictionaryThenClauseThenKanaCandidates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("maximumLength");
    QTest::addColumn<QStringList>("candidates");

    // The kana, katakana, half-width katakana, letter and full-width letter forms that follow the
    // dictionary words of かいしゃ.
    const QStringList kaisha { "かいしゃ", "カイシャ", "ｶｲｼｬ", "kaisha", "Kaisha", "KAISHA", "ｋａｉｓｈａ",
        "Ｋａｉｓｈａ", "ＫＡＩＳＨＡ" };
    // Typed in lower case: the letters as typed and in lower case are one entry.
    QTest::newRow("dictionary words first") << "kaisha" << -1 << QStringList { "会社", "会社員" } + kaisha;
    // With a maximum of 5, 会社員 is still listed; at 4 it drops out while 会社 stays.
    QTest::newRow("reading shorter than the maximum") << "kaisha" << 5 << QStringList { "会社", "会社員" } + kaisha;
    QTest::newRow("reading at the maximum") << "kaisha" << 4 << QStringList { "会社" } + kaisha;
    // 書きました comes from the clause converter, after any dictionary words and before the kana forms.
    QTest::newRow("clause candidates before kana")
        << "kakimashita" << -1
        << QStringList { "書きました", "かきました", "カキマシタ", "ｶｷﾏｼﾀ", "kakimashita", "Kakimashita", "KAKIMASHITA",
               "ｋａｋｉｍａｓｈｉｔａ", "Ｋａｋｉｍａｓｈｉｔａ", "ＫＡＫＩＭＡＳＨＩＴＡ" };
    // Cut to かい: only words of exactly that reading, and only the letters typed for it.
    QTest::newRow("reading cut to the maximum")
        << "kaisha" << 2
        << QStringList { "会", "貝", "かい", "カイ", "ｶｲ", "kai", "Kai", "KAI", "ｋａｉ", "Ｋａｉ", "ＫＡＩ" };
    // No candidate over 50 characters, not even the kana.
    QTest::newRow("51 characters") << QString(51, QLatin1Char('a')) << -1 << QStringList();
    // When typed in upper case, that form comes first, then lower case and capitalized, and the
    // full-width forms follow in the same order.
    QTest::newRow("upper case typed") << "KAISHA" << -1
                                      << QStringList { "会社", "会社員", "かいしゃ", "カイシャ", "ｶｲｼｬ", "KAISHA",
                                             "kaisha", "Kaisha", "ＫＡＩＳＨＡ", "ｋａｉｓｈａ", "Ｋａｉｓｈａ" };
}

void TestKanjiEngineJAJP::listsDictionaryThenClauseThenKanaCandidates()
{
    QFETCH(QString, typed);
    QFETCH(int, maximumLength);
    QFETCH(QStringList, candidates);

    KanjiEngineJAJP engine(m_images.images);
    ComposingText text;
    type(text, typed);
    QCOMPARE(engine.predictWords(&text, 0, maximumLength), 1);
    QCOMPARE(takeAll(engine), candidates);
    // Once drained, the list stays empty.
    QVERIFY(engine.takeCandidate().isNull());
}

void TestKanjiEngineJAJP::takesAtMostHundredDictionaryWords()
{
    const QString kana = QStringLiteral("かきくけこさしすせそた");
    // An 11 by 11 grid of nouns whose readings are あ plus two kana, with levels cycling through 0
    // to 63, for 121 words in all.
    QVector<kjdc::Word> many;
    for (QChar first : kana) {
        for (QChar second : kana)
            many << word(QStringLiteral("あ") + first + second, QStringLiteral("語%1").arg(many.size()), Noun,
                NounRight, many.size() % 64);
    }
    Images fixture = images(many);
    KanjiEngineJAJP engine(fixture.images);
    ComposingText text;
    type(text, QStringLiteral("a"));
    QCOMPARE(engine.predictWords(&text, 0, -1), 1);
    const QStringList candidates = takeAll(engine);
    // Only 100 dictionary words are taken, followed by the 7 kana and letter forms of あ.
    QCOMPARE(candidates.size(), 100 + 7);
    for (int i = 0; i < 100; ++i)
        QVERIFY2(candidates.at(i).startsWith(QStringLiteral("語")), qPrintable(candidates.at(i)));
    QCOMPARE(candidates.mid(100), (QStringList { "あ", "ア", "ｱ", "a", "A", "ａ", "Ａ" }));
}

void TestKanjiEngineJAJP::enablesSlotsByReadingLength_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<bool>>("enabled"); // slots 0 to 3

    // Slots 2 and 3 are bound even for an empty reading; slot 0 is added from one character and
    // slot 1 from two.
    QTest::newRow("empty reading") << QString() << QList<bool> { false, false, true, true };
    QTest::newRow("one character") << "ka" << QList<bool> { true, false, true, true };
    QTest::newRow("two characters") << "kai" << QList<bool> { true, true, true, true };
}

void TestKanjiEngineJAJP::enablesSlotsByReadingLength()
{
    QFETCH(QString, typed);
    QFETCH(QList<bool>, enabled);

    KanjiEngineJAJP engine(m_images.images);
    ComposingText text;
    type(text, typed);
    engine.predictWords(&text, 0, -1);
    // The frequency range each bound slot must get, the same ranges enablePrediction uses in
    // tst_kanjidictionary.
    const int frequencies[4][2] = { { 100, 400 }, { 100, 400 }, { 245, 245 }, { 100, 244 } };
    for (int slot = 0; slot < 4; ++slot) {
        const KanjiDictionary::SlotState state = engine.dictionary()->slotState(slot);
        QCOMPARE(state.image != nullptr, enabled.at(slot));
        if (enabled.at(slot)) {
            QCOMPARE(state.image, static_cast<const void *>(m_images.images[slot].data));
            QCOMPARE(state.base, frequencies[slot][0]);
            QCOMPARE(state.high, frequencies[slot][1]);
        }
    }
    // Prediction binds nothing past slot 3 and adds no approximation.
    for (int slot = 4; slot < 20; ++slot)
        QVERIFY(!engine.dictionary()->slotState(slot).image);
    QCOMPARE(engine.dictionary()->approximationCount(), 0);
}

void TestKanjiEngineJAJP::keepsRulesOutWhenTheRuleImageIsRefused()
{
    Images noRules = m_images;
    // A spoiled first byte makes the dictionary refuse the rule image.
    noRules.data[KanjiRuleImage][0] = 'X';
    noRules.bind();
    KanjiEngineJAJP engine(noRules.images);
    ComposingText text;
    type(text, QStringLiteral("kakimashita"));
    QCOMPARE(engine.predictWords(&text, 0, -1), 1);
    // Without rules, no clause candidate such as 書きました is listed first; the kana leads.
    QCOMPARE(takeAll(engine).first(), QStringLiteral("かきました"));

    text.placeCursor(1, 0);
    // Conversion still returns 0 but leaves one layer-2 segment that carries no clause.
    QCOMPARE(engine.convertClauses(&text), 0);
    QCOMPARE(text.segmentCount(2), 1);
    QCOMPARE(text.segmentAt(2, 0).clause, QSharedPointer<KanjiClause>());
}

void TestKanjiEngineJAJP::convertsTheHeadClauseBeforeTheCursor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QStringList>("clauses");
    QTest::addColumn<int>("attribute");

    // A sentence converted whole carries its first clause's attribute (1: stem and ending).
    QTest::newRow("cursor at the start") << "kakimashitagakkouha" << 0
                                         << QStringList { "書きました 0..4", "学校は 5..9" } << 1;
    // The clauses are the same as with the cursor at 0, but the sentence's attribute is 2.
    QTest::newRow("head before the cursor")
        << "kakimashitagakkouha" << 5 << QStringList { "書きました 0..4", "学校は 5..9" } << 2;
    // The head is the best single clause of its part, even where a split would convert better.
    QTest::newRow("head of three kana") << "kakimashita" << 3 << QStringList { "かきま 0..2", "した 3..4" } << 2;
    // With the cursor at the end of the five kana, there is one clause and attribute 0.
    QTest::newRow("cursor at the end") << "gakkouha" << 5 << QStringList { "学校は 0..4" } << 0;
}

void TestKanjiEngineJAJP::convertsTheHeadClauseBeforeTheCursor()
{
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(QStringList, clauses);
    QFETCH(int, attribute);

    KanjiEngineJAJP engine(m_images.images);
    ComposingText text;
    type(text, typed);
    text.placeCursor(1, cursor);
    QCOMPARE(engine.convertClauses(&text), 0);
    QCOMPARE(layer(text, 2), clauses);
    QVERIFY(engine.convertedSentence());
    QCOMPARE(engine.convertedSentence()->clauses.size(), clauses.size());
    QCOMPARE(engine.convertedSentence()->attribute, attribute);
    // Each layer-2 segment carries its clause, whose candidate is the text shown.
    for (int i = 0; i < text.segmentCount(2); ++i)
        QCOMPARE(text.segmentAt(2, i).clause->candidate, text.segmentAt(2, i).text);
    // Asking for the clause after the last one returns 0 and leaves no candidate to take.
    QCOMPARE(engine.prepareClauseCandidates(clauses.size()), 0);
    QVERIFY(engine.takeCandidate().isNull());
}

void TestKanjiEngineJAJP::listsTheCandidatesOfOneClause()
{
    KanjiEngineJAJP engine(m_images.images);
    // Before any conversion there is no sentence, so no clause has candidates.
    QCOMPARE(engine.prepareClauseCandidates(0), 0);

    ComposingText text;
    type(text, QStringLiteral("kakimashitagakkouha"));
    text.placeCursor(1, 0);
    engine.convertClauses(&text);
    // Clause 1 of 書きました|学校は is がっこうは.
    QCOMPARE(engine.prepareClauseCandidates(1), 1);
    // Clause candidates of がっこうは, then its kana; the clause's text stands in for the typed letters.
    QCOMPARE(takeAll(engine), (QStringList { "学校は", "学考は", "がっこうは", "ガッコウハ", "ｶﾞｯｺｳﾊ" }));
    // Only two clauses exist, so index 2 gives nothing.
    QCOMPARE(engine.prepareClauseCandidates(2), 0);
    QVERIFY(engine.takeCandidate().isNull());

    // A conversion that finds nothing leaves the last sentence and layer 2 alone.
    ComposingText empty;
    QCOMPARE(engine.convertClauses(&empty), 0);
    // Clause 0 of the earlier sentence still lists candidates.
    QCOMPARE(engine.prepareClauseCandidates(0), 1);
}

void TestKanjiEngineJAJP::remembersTheChosenWord()
{
    KanjiEngineJAJP engine(m_images.images);
    ComposingText empty;
    // An empty reading with no previous word returns -1.
    QCOMPARE(engine.predictWords(&empty, 0, -1), -1);

    KanjiWord chosen(QStringLiteral("私"), QStringLiteral("わたし"));
    // A word without a part of speech gets the one of kind 6, and the call returns false.
    QCOMPARE(engine.rememberChosenWord(chosen), false);
    QCOMPARE(chosen.partOfSpeech, engine.dictionary()->partOfSpeech(6));
    // The words that follow 私 are searched, but an empty reading lists nothing.
    QCOMPARE(engine.predictWords(&empty, 0, -1), 1);
    QVERIFY(engine.takeCandidate().isNull());

    // A word that already has a part of speech keeps it.
    KanjiWord kept(0, QStringLiteral("は"), QStringLiteral("は"), PartOfSpeechPair(HaLeft, HaRight), 0, 0);
    engine.rememberChosenWord(kept);
    QCOMPARE(kept.partOfSpeech, PartOfSpeechPair(HaLeft, HaRight));
    // After は, prediction on the empty reading returns 0.
    QCOMPARE(engine.predictWords(&empty, 0, -1), 0);

    KanjiSentence sentence(KanjiClause(QStringLiteral("わたし"), chosen));
    // A sentence is remembered through its clause, so 私 is the previous word again.
    QCOMPARE(engine.rememberChosenWord(sentence), false);
    QCOMPARE(engine.predictWords(&empty, 0, -1), 1);
    KanjiSentence noClauses;
    // A sentence without clauses returns false, and prediction still returns 1 afterwards.
    QCOMPARE(engine.rememberChosenWord(noClauses), false);
    QCOMPARE(engine.predictWords(&empty, 0, -1), 1);

    // Forgetting the previous word brings back the -1 for an empty reading.
    engine.forgetPreviousWord();
    QCOMPARE(engine.predictWords(&empty, 0, -1), -1);
}

void TestKanjiEngineJAJP::listsOnlyKanaForDictionaryType4()
{
    KanjiEngineJAJP engine(m_images.images);
    // Type 4 is accepted and leaves every dictionary slot unbound, so the kana forms lead the
    // list.
    QVERIFY(engine.selectDictionaryType(4));
    ComposingText text;
    type(text, QStringLiteral("kakimashita"));
    QCOMPARE(engine.predictWords(&text, 0, -1), 1);
    QCOMPARE(takeAll(engine).mid(0, 2), (QStringList { "かきました", "カキマシタ" }));
    for (int slot = 0; slot < 20; ++slot)
        QVERIFY(!engine.dictionary()->slotState(slot).image);
}

QTEST_GUILESS_MAIN(TestKanjiEngineJAJP)
#include "tst_kanjienginejajp.moc"
