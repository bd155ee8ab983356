// The Japanese engine on the built-in dictionary images: readings typed in romaji and converted as a whole, as
// Space does in the input method.

#include "composingtext.h"
#include "kanjienginejajp.h"
#include "romkan.h"

#include <QTest>

namespace {

void type(ComposingText &text, const QString &letters)
{
    Romkan romkan;
    for (QChar letter : letters) {
        text.insertSegmentThrough(0, 1, ComposingSegment(QString(letter)));
        romkan.convertLetters(&text);
    }
}

// Converts the whole reading; the layer-2 texts and the first candidates of the first clause.
QStringList convert(KanjiEngineJAJP &engine, const QString &letters, QStringList *firstCandidates)
{
    ComposingText text;
    type(text, letters);
    text.placeCursor(1, 0);
    engine.convertClauses(&text);
    QStringList clauses;
    for (const ComposingSegment &segment : text.segmentList(2))
        clauses << segment.text;
    firstCandidates->clear();
    if (engine.prepareClauseCandidates(0) == 1) {
        while (firstCandidates->size() < 3) {
            const QSharedPointer<KanjiWord> word = engine.takeCandidate();
            if (!word)
                break;
            *firstCandidates << word->candidate;
        }
    }
    return clauses;
}

} // namespace

class TestKanjiEngineImages : public QObject
{
    Q_OBJECT

private slots:
    void convertsReadings_data();
    void convertsReadings();
    void offersEverydayWordsFirst_data();
    void offersEverydayWordsFirst();
    void predictsEverydayWordFirst_data();
    void predictsEverydayWordFirst();

private:
    KanjiEngineJAJP m_engine;
};

void TestKanjiEngineImages::convertsReadings_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("converted");

    QTest::newRow("がっこう") << "gakkou"
                              << "学校";
    QTest::newRow("わたしはがくせいです") << "watashihagakuseidesu"
                                          << "私は学生です";
    // The noun 兄 forms before は, the particle の stays kana before です, a printer's term is one word.
    QTest::newRow("あにはいしゃです") << "anihaishadesu"
                                      << "兄は医者です";
    QTest::newRow("いかなければならないのです") << "ikanakerebanaranainodesu"
                                                << "行かなければならないのです";
    QTest::newRow("しょうみきげん") << "shoumikigenn"
                                    << "賞味期限";
    // The kanji verb, not a kana spelling or あら + う, 似 + あう; 仕事, not し + ごとが.
    QTest::newRow("てをあらう") << "tewoarau"
                                << "手を洗う";
    QTest::newRow("ともだちにあう") << "tomodachiniau"
                                    << "友達に会う";
    QTest::newRow("しごとがおわった") << "shigotogaowatta"
                                      << "仕事が終わった";
}

void TestKanjiEngineImages::convertsReadings()
{
    QFETCH(QString, typed);
    QFETCH(QString, converted);

    QStringList candidates;
    const QStringList clauses = convert(m_engine, typed, &candidates);
    QCOMPARE(clauses.join(QString()), converted);
    QVERIFY(!candidates.isEmpty());
    QCOMPARE(candidates.first(), clauses.first());
}

void TestKanjiEngineImages::offersEverydayWordsFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("word");

    const char *const words[][2] = { { "yama", "山" }, { "hito", "人" }, { "mizu", "水" }, { "densha", "電車" },
        { "taberu", "食べる" }, { "atarashii", "新しい" }, { "toukyou", "東京" }, { "kuruma", "車" },
        { "nihonn", "日本" }, { "honn", "本" }, { "inu", "犬" }, { "neko", "猫" }, { "tomodachi", "友達" },
        { "sensei", "先生" }, { "gakusei", "学生" }, { "kaisha", "会社" }, { "shigoto", "仕事" }, { "denwa", "電話" },
        { "tenki", "天気" }, { "ame", "雨" }, { "umi", "海" }, { "hana", "花" }, { "eki", "駅" }, { "byouinn", "病院" },
        { "jikann", "時間" }, { "kyou", "今日" }, { "kazoku", "家族" }, { "kaku", "書く" }, { "nomu", "飲む" },
        { "ookii", "大きい" } };
    for (const auto &row : words)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
}

void TestKanjiEngineImages::offersEverydayWordsFirst()
{
    QFETCH(QString, typed);
    QFETCH(QString, word);

    QStringList candidates;
    const QStringList clauses = convert(m_engine, typed, &candidates);
    QCOMPARE(clauses.size(), 1);
    QVERIFY2(candidates.contains(word), qPrintable(candidates.join(QLatin1Char(' '))));
}

// The first prediction for a whole reading, as the candidate bar shows it: the everyday word before names and
// longer words of the same beginning, the kanji spelling before IPAdic's cheaper katakana one (カギ, コメ), and a
// compound of a noun and a suffix that IPAdic lacks as a word (誕生 + 日).
void TestKanjiEngineImages::predictsEverydayWordFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("word");

    const char *const words[][2] = { { "yama", "山" }, { "mizu", "水" }, { "inu", "犬" }, { "ame", "雨" },
        { "kuruma", "車" }, { "shoumikigenn", "賞味期限" }, { "rotto", "ロット" }, { "kagi", "鍵" }, { "kome", "米" },
        { "tanjoubi", "誕生日" }, { "yuubinnkyoku", "郵便局" } };
    for (const auto &row : words)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
}

void TestKanjiEngineImages::predictsEverydayWordFirst()
{
    QFETCH(QString, typed);
    QFETCH(QString, word);

    ComposingText text;
    type(text, typed);
    QCOMPARE(m_engine.predictWords(&text, 0, -1), 1);
    const QSharedPointer<KanjiWord> first = m_engine.takeCandidate();
    QVERIFY(first);
    QCOMPARE(first->candidate, word);
}

QTEST_GUILESS_MAIN(TestKanjiEngineImages)
#include "tst_kanjiengineimages.moc"
