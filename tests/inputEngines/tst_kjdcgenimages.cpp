// The built-in Japanese dictionaries as generated from IPAdic: every image passes the full check, everyday
// readings give their kanji among the first three words of the clause converter's stem search (slots 5 and 4),
// and the rule image lets a stem and its ending connect where Japanese does.

#include "kanjiimages.h"
#include "kjdcharness.h"

#include <QtTest>

namespace {

struct SlotSetting
{
    int slot;
    int base;
    int high;
};

// Searches the built-in images as the dictionary front does.
QVector<KjdcFound> search(quint8 operation, const QString &key, const QVector<SlotSetting> &settings, int limit = 1000)
{
    // Each call builds a fresh harness, so no previous word or cursor state carries over from an
    // earlier search into this one.
    KjdcHarness h;
    // The connection rules come from the built-in rule image, not from a table written here, so
    // every connection result reflects the generated data.
    h.set->rules = kanjiBuiltinImage(KanjiRuleImage).data;
    // Each slot gets the built-in image whose index equals the slot number, so slot 4 reads image
    // 4 and slot 5 reads image 5.
    for (const SlotSetting &s : settings)
        h.setSlotRaw(s.slot, kanjiBuiltinImage(s.slot).data, s.base, s.high);
    // Any start result other than 1, such as 0 when no word matches, gives an empty list without
    // fetching, so callers see no candidates rather than an error.
    if (h.start(operation, DscByFrequency, key, QString(), false) != 1)
        return {};
    // Fetching stops at limit; with the by-frequency order this keeps only the most frequent
    // words, which is how the first-three test uses a limit of 3.
    return h.fetch(limit);
}

// Slot 4 is given the range 0 to 10 and slot 5 the range 400 to 500; the two ranges do not
// overlap, so in frequency order slot 5's words come before slot 4's.
const QVector<SlotSetting> stemSlots { { 4, 0, 10 }, { 5, 400, 500 } };
const QVector<SlotSetting> endingSlots { { 6, 400, 500 } };

// The row for a right id is fetched by right (side 0) and holds one bit per left id, most
// significant bit first; for left 10 the bit is at index 9, in byte 9 / 8 = 1 under mask 1 << (7 -
// 1) = 0x40.
bool connects(int right, int left)
{
    const quint8 *row = nullptr;
    // Left ids start at 1, so 0 or a negative id is refused before indexing; a failed lookup or a
    // null row also counts as no connection.
    if (left < 1 || dscConnectionRow(kanjiBuiltinImage(KanjiRuleImage).data, right, 0, &row) != 1 || !row)
        return false;
    return (row[(left - 1) / 8] >> (7 - (left - 1) % 8)) & 1;
}

// Keeps the words whose candidate matches exactly, in the order the search gave them.
QVector<KjdcFound> withCandidate(const QVector<KjdcFound> &words, const QString &candidate)
{
    QVector<KjdcFound> out;
    for (const KjdcFound &f : words) {
        if (f.candidate == candidate)
            out.append(f);
    }
    return out;
}

// Whether some word (reading, candidate) of the stems may be followed by some word of the endings.
bool stemConnects(
    const QString &reading, const QString &candidate, const QString &endingReading, const QString &endingCandidate)
{
    // Both sides are exact searches on the reading, narrowed afterwards to the wanted candidate,
    // because one reading can yield several words with different ids.
    const QVector<KjdcFound> stems = withCandidate(search(DscExact, reading, stemSlots), candidate);
    const QVector<KjdcFound> endings = withCandidate(search(DscExact, endingReading, endingSlots), endingCandidate);
    // A single connecting pair is enough: the stem's right id is checked against the ending's left
    // id.
    for (const KjdcFound &s : stems) {
        for (const KjdcFound &e : endings) {
            if (connects(s.right, e.left))
                return true;
        }
    }
    return false;
}

} // namespace

class TestKjdcgenImages : public QObject
{
    Q_OBJECT

private slots:
    void imagesPassTheFullCheck();
    void firstThreeCandidates_data();
    void firstThreeCandidates();
    void stemsAndEndingsConnect_data();
    void stemsAndEndingsConnect();
    void endingsMeetTheirTerminals();
    void predictionFindsWordsByPrefix();
};

void TestKjdcgenImages::imagesPassTheFullCheck()
{
    // Every built-in index from 0 up to KanjiImageCount must be present, be longer than 32 bytes
    // and pass the full verification with result 0.
    for (int i = 0; i < KanjiImageCount; ++i) {
        const KanjiImage image = kanjiBuiltinImage(i);
        // The failure message is the image index, so a failing run names the broken image.
        QVERIFY2(image.data && image.size > 32, qPrintable(QString::number(i)));
        QCOMPARE(dscVerifyImage(image.data, image.size), 0);
    }
    int left = 0;
    int right = 0;
    QCOMPARE(dscPosCounts(kanjiBuiltinImage(KanjiRuleImage).data, &left, &right), 0);
    // More than three lefts leaves room for lefts 1 to 3, which endingsMeetTheirTerminals checks
    // as terminals, plus at least one more.
    QVERIFY(left > 3 && right > 0);
}

void TestKjdcgenImages::firstThreeCandidates_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("candidate");
    const char *const rows[][2] = {
        { "がっこう", "学校" },
        { "でんしゃ", "電車" },
        { "たべる", "食べる" },
        { "あたらしい", "新しい" },
        { "とうきょう", "東京" },
        { "わたし", "私" },
        { "がくせい", "学生" },
        { "せんせい", "先生" },
        { "にほん", "日本" },
        { "じかん", "時間" },
        { "きょう", "今日" },
        { "あした", "明日" },
        { "みず", "水" },
        { "ともだち", "友達" },
        { "かいしゃ", "会社" },
        { "でんわ", "電話" },
        { "しごと", "仕事" },
        { "ことば", "言葉" },
        { "てんき", "天気" },
        { "びょういん", "病院" },
        { "えき", "駅" },
        { "くるま", "車" },
        { "かぞく", "家族" },
        { "おおきい", "大きい" },
        { "ちいさい", "小さい" },
        { "みる", "見る" },
        { "いく", "行く" },
        { "くる", "来る" },
        { "はなす", "話す" },
        { "よむ", "読む" },
        { "かう", "買う" },
        { "のむ", "飲む" },
        { "しんぶん", "新聞" },
        { "なまえ", "名前" },
        { "しょくじ", "食事" },
        { "えいが", "映画" },
    };
    // Each row is named by its UTF-8 reading and carries the reading and the kanji form expected
    // among the first three.
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
}

void TestKjdcgenImages::firstThreeCandidates()
{
    QFETCH(QString, reading);
    QFETCH(QString, candidate);
    // With a limit of 3 only the three most frequent exact hits are returned.
    const QVector<KjdcFound> found = search(DscExact, reading, stemSlots, 3);
    QStringList firstThree;
    for (const KjdcFound &f : found) {
        // An exact search must never return a word whose reading differs from the key.
        QCOMPARE(f.reading, reading);
        firstThree.append(f.candidate);
    }
    // The failure message lists the three words that were found, so a ranking change is visible.
    QVERIFY2(firstThree.contains(candidate), qPrintable(firstThree.join(QLatin1Char(' '))));
}

void TestKjdcgenImages::stemsAndEndingsConnect_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("expected");
    // The rows pair a form that should connect with one that should not, e.g. the continuative 書き
    // before ます against the plain 書く; false means no stem word connects to any ending word.
    QTest::newRow("書き before ます") << "かき"
                                      << "書き"
                                      << "ます" << true;
    QTest::newRow("書く not before ます") << "かく"
                                          << "書く"
                                          << "ます" << false;
    QTest::newRow("私 before は") << "わたし"
                                  << "私"
                                  << "は" << true;
    QTest::newRow("学生 before です") << "がくせい"
                                      << "学生"
                                      << "です" << true;
    QTest::newRow("学校 before に") << "がっこう"
                                    << "学校"
                                    << "に" << true;
    QTest::newRow("食べ before ます") << "たべ"
                                      << "食べ"
                                      << "ます" << true;
    QTest::newRow("新しい before です") << "あたらしい"
                                        << "新しい"
                                        << "です" << true;
    QTest::newRow("新しい not before ます") << "あたらしい"
                                            << "新しい"
                                            << "ます" << false;
}

void TestKjdcgenImages::stemsAndEndingsConnect()
{
    QFETCH(QString, reading);
    QFETCH(QString, candidate);
    QFETCH(QString, ending);
    QFETCH(bool, expected);
    // The ending is passed as both reading and candidate, because the particles and auxiliaries
    // used here are written in kana.
    QCOMPARE(stemConnects(reading, candidate, ending, ending), expected);
}

void TestKjdcgenImages::endingsMeetTheirTerminals()
{
    // です and ます end a sentence (left 1) and a single clause (left 2); は and を end a clause inside one (left 3).
    const auto terminals = [&](const QString &ending) {
        // One flag per terminal left: character t - 1 becomes '1' if any word with this ending's
        // reading and candidate connects to left t.
        QString bits = QStringLiteral("000");
        for (const KjdcFound &f : withCandidate(search(DscExact, ending, endingSlots), ending)) {
            for (int t = 1; t <= 3; ++t) {
                if (connects(f.right, t))
                    bits[t - 1] = QLatin1Char('1');
            }
        }
        return bits;
    };
    // Only the flags named in the comment above are compared, so the remaining one may be either
    // value.
    QCOMPARE(terminals(QStringLiteral("です")).left(2), QStringLiteral("11"));
    QCOMPARE(terminals(QStringLiteral("ます")).left(2), QStringLiteral("11"));
    QCOMPARE(terminals(QStringLiteral("は")).mid(1), QStringLiteral("11"));
    QCOMPARE(terminals(QStringLiteral("を")).mid(1), QStringLiteral("11"));
    const quint8 *rules = kanjiBuiltinImage(KanjiRuleImage).data;
    // Rule classes 0, 15 and 16 must map to the terminal lefts 2, 1 and 3 in the rule image.
    QCOMPARE(int(dscRulePos(rules, 0)), 2);
    QCOMPARE(int(dscRulePos(rules, 15)), 1);
    QCOMPARE(int(dscRulePos(rules, 16)), 3);
    // The default part of speech (名詞 一般) may end a sentence and be followed by a particle.
    QVERIFY(connects(dscRulePos(rules, 7), 1));
    // Connects a whole noun directly to a particle, using the same stem and ending slots as the
    // connection rows.
    QVERIFY(
        stemConnects(QStringLiteral("がっこう"), QStringLiteral("学校"), QStringLiteral("を"), QStringLiteral("を")));
}

void TestKjdcgenImages::predictionFindsWordsByPrefix()
{
    // The prediction slots as the engine sets them: the typed start of a word brings the word.
    const QVector<SlotSetting> prediction { { 0, 100, 400 }, { 1, 100, 400 }, { 2, 245, 245 } };
    QStringList candidates;
    // The limit of 100 leaves room for many words sharing the prefix; each result's reading must
    // start with the typed text.
    for (const KjdcFound &f : search(DscPrefix, QStringLiteral("がっこ"), prediction, 100)) {
        QVERIFY(f.reading.startsWith(QStringLiteral("がっこ")));
        candidates.append(f.candidate);
    }
    QVERIFY2(candidates.contains(QStringLiteral("学校")), qPrintable(candidates.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestKjdcgenImages)
#include "tst_kjdcgenimages.moc"
