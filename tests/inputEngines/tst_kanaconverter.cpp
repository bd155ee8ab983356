/*
 * Checks the kana and letter candidates KanaConverter makes from a reading and the letters typed
 * for it. The data rows fix the order: the reading, its katakana and half-width katakana, then the
 * typed letters as typed, in lower case, capitalized and in upper case, then full-width versions
 * of those. Some rows lose the katakana or full-width forms. A second test loads parts of speech
 * from a KanjiDictionary and checks which candidate gets which.
 */
#include "kanaconverter.h"
#include "kanjidictionary.h"

#include <QTest>

namespace {

QStringList candidates(const QList<KanjiWord> &words)
{
    QStringList texts;
    for (const KanjiWord &word : words)
        texts << word.candidate;
    return texts;
}

} // namespace

class TestKanaConverter : public QObject
{
    Q_OBJECT

private slots:
    void shouldListTheKanaAndLetterFormsInOrder_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // "kana" appears twice: once as typed and once in lower case.
        QTest::newRow("kana") << "かな"
                              << "kana"
                              << QStringList { "かな", "カナ", "ｶﾅ", "kana", "kana", "Kana", "KANA", "ｋａｎａ",
                                     "ｋａｎａ", "Ｋａｎａ", "ＫＡＮＡ" };
        QTest::newRow("voiced, small and long kana")
            << "ぎゃーヴ"
            << "gya-vu" << QStringList { "ぎゃーヴ", "ギャーヴ", "ｷﾞｬｰｳﾞ", "gya-vu", "gya-vu", "Gya-vu", "GYA-VU" };
        // With kanji in the reading no katakana forms appear, and the mixed-case GaKkou as typed
        // comes before the case variants.
        QTest::newRow("kanji in the reading") << "学こう"
                                              << "GaKkou"
                                              << QStringList { "学こう", "GaKkou", "gakkou", "Gakkou", "GAKKOU",
                                                     "ＧａＫｋｏｕ", "ｇａｋｋｏｕ", "Ｇａｋｋｏｕ", "ＧＡＫＫＯＵ" };
        QTest::newRow("full-width digit in the reading") << "１か"
                                                         << "1ka" << QStringList { "１か", "1ka", "1ka", "1ka", "1KA" };
        QTest::newRow("hyphen in the letters") << "ー"
                                               << "-" << QStringList { "ー", "ー", "ｰ", "-", "-", "-", "-" };
        // Empty letters still give all eleven entries, with the letter forms empty.
        QTest::newRow("no letters") << "あ"
                                    << "" << QStringList { "あ", "ア", "ｱ", "", "", "", "", "", "", "", "" };
        // An empty reading gives no candidates.
        QTest::newRow("empty reading") << ""
                                       << "ka" << QStringList();
    }

    void shouldListTheKanaAndLetterFormsInOrder()
    {
        QFETCH(QString, reading);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        const KanaConverter converter;
        const QList<KanjiWord> words = converter.makeKanaCandidates(reading, typed);
        QCOMPARE(candidates(words), expected);
        // Every candidate keeps the reading and has zero id, frequency and attribute.
        for (const KanjiWord &word : words) {
            QCOMPARE(word.reading, reading);
            QCOMPARE(word.id, 0);
            QCOMPARE(word.frequency, 0);
            QCOMPARE(word.attribute, 0);
            QVERIFY(!word.isClauseWord() && !word.isSentenceWord());
        }
    }

    // The katakana forms and the letters as typed take the dictionary's default part of speech, the other letter
    // forms its symbol part of speech, the reading itself none.
    void shouldGiveTheDictionarysPartsOfSpeech()
    {
        KanjiDictionary dictionary;
        KanaConverter converter;
        converter.loadPartsOfSpeech(&dictionary);
        // standard and symbol are the pairs the dictionary returns for 6 and 9.
        const PartOfSpeechPair standard = dictionary.partOfSpeech(6);
        const PartOfSpeechPair symbol = dictionary.partOfSpeech(9);
        const QList<KanjiWord> words = converter.makeKanaCandidates(QStringLiteral("かな"), QStringLiteral("kana"));
        QCOMPARE(words.size(), 11);
        // The reading at index 0 gets no part of speech.
        QCOMPARE(words.at(0).partOfSpeech, PartOfSpeechPair());
        for (int i : { 1, 2, 3 })
            QCOMPARE(words.at(i).partOfSpeech, standard);
        for (int i = 4; i < words.size(); ++i)
            QCOMPARE(words.at(i).partOfSpeech, symbol);

        // Without a dictionary nothing is loaded.
        KanaConverter unloaded;
        unloaded.loadPartsOfSpeech(nullptr);
        // With nothing loaded, the katakana form at index 1 keeps the default pair.
        QCOMPARE(unloaded.makeKanaCandidates(QStringLiteral("か"), QStringLiteral("ka")).at(1).partOfSpeech,
            PartOfSpeechPair());
    }
};

QTEST_GUILESS_MAIN(TestKanaConverter)
#include "tst_kanaconverter.moc"
