/*
 * Checks how ZhuyinSyllableTable numbers Bopomofo syllables. Every syllable is an initial index
 * from 0 to 21 plus 22 times a final index from 0 to 38. The empty string, and any string that is
 * not one optional initial followed by one final, gives -1. It also checks how single letters and
 * tone marks are classified and how splitTone separates a trailing tone. allFinals rebuilds the
 * final order on its own terms, so the table and this list must agree entry for entry.
 */
#include "zhuyinsyllabletable.h"

#include <QSet>
#include <QTest>

namespace {

// Turns UTF-16 code units into a QString, one QChar each, so that data rows can name Bopomofo
// letters and tone marks by code point.
QString letters(std::initializer_list<char16_t> codes)
{
    QString text;
    for (char16_t code : codes)
        text += QChar(code);
    return text;
}

// Every final in index order 0..38: none, the simple finals, then each medial alone and with its list.
QStringList allFinals()
{
    // Final 0 is the empty final, so a lone initial is numbered by its initial alone: ㄓ is 15 + 22
    // * 0 = 15.
    QStringList finals { QString() };
    // The 13 simple finals 0x311A to 0x3126 take indexes 1 to 13.
    for (char16_t c = 0x311A; c <= 0x3126; ++c)
        finals << QString(QChar(c));
    // Each medial comes alone and then before each vowel of its list: 11 + 9 + 5 entries, which
    // with the 14 above make the 39 finals.
    const QVector<QPair<char16_t, QVector<char16_t>>> medials = {
        { 0x3127, { 0x311A, 0x311B, 0x311D, 0x311E, 0x3120, 0x3121, 0x3122, 0x3123, 0x3124, 0x3125 } },
        { 0x3128, { 0x311A, 0x311B, 0x311E, 0x311F, 0x3122, 0x3123, 0x3124, 0x3125 } },
        { 0x3129, { 0x311D, 0x3122, 0x3123, 0x3125 } },
    };
    for (const auto &medial : medials) {
        finals << QString(QChar(medial.first));
        for (char16_t c : medial.second)
            finals << QString(QChar(medial.first)) + QChar(c);
    }
    return finals;
}

} // namespace

class TestZhuyinSyllableTable : public QObject
{
    Q_OBJECT

private slots:
    // Walks all 22 x 39 pairs of initial and final. Initial 0 stands for no letter, and 0x3104 +
    // initial covers 0x3105 to 0x3119.
    void shouldNumberEverySyllableOnce()
    {
        const QStringList finals = allFinals();
        QCOMPARE(finals.size(), 39);
        QSet<int> seen;
        for (int f = 0; f < finals.size(); ++f) {
            QCOMPARE(ZhuyinSyllableTable::finalIndexOf(finals.at(f)), f);
            for (int initial = 0; initial <= 21; ++initial) {
                const QString syllable
                    = (initial ? QString(QChar(char16_t(0x3104 + initial))) : QString()) + finals.at(f);
                const int index = ZhuyinSyllableTable::syllableIndexOf(syllable);
                // Only the pair of no initial and final 0 yields the empty string, so exactly one
                // pair is refused.
                if (syllable.isEmpty()) {
                    QCOMPARE(index, -1);
                    continue;
                }
                QCOMPARE(index, initial + 22 * f);
                QVERIFY(index >= 0 && index < ZhuyinSyllableTable::SyllableCount);
                QVERIFY2(!seen.contains(index), qPrintable(syllable));
                seen.insert(index);
            }
        }
        // The 857 distinct indexes found are SyllableCount - 1, which pins SyllableCount at 22 *
        // 39 = 858.
        QCOMPARE(seen.size(), ZhuyinSyllableTable::SyllableCount - 1);
    }

    void shouldRefuseWhatIsNoSyllable_data()
    {
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<int>("index");
        // ㄇ is initial 3 (0x3107 - 0x3104) and ㄚ is final 1, so 3 + 22 * 1 = 25.
        QTest::newRow("ㄇㄚ") << letters({ 0x3107, 0x311A }) << 25;
        QTest::newRow("lone initial ㄓ") << letters({ 0x3113 }) << 15;
        // In allFinals ㄨ stands at 25, so ㄨㄟ, after ㄚ ㄛ ㄞ, is final 29, with initial 0.
        QTest::newRow("ㄨㄟ") << letters({ 0x3128, 0x311F }) << 22 * 29;
        QTest::newRow("ㄧㄟ: no such compound") << letters({ 0x3127, 0x311F }) << -1;
        QTest::newRow("two initials") << letters({ 0x3107, 0x3107 }) << -1;
        QTest::newRow("three finals") << letters({ 0x3107, 0x3128, 0x311A, 0x311A }) << -1;
        QTest::newRow("Latin") << QStringLiteral("ma") << -1;
        QTest::newRow("Han") << QStringLiteral("中") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void shouldRefuseWhatIsNoSyllable()
    {
        QFETCH(QString, syllable);
        QFETCH(int, index);
        QCOMPARE(ZhuyinSyllableTable::syllableIndexOf(syllable), index);
    }

    // A final letter and 0x3104, which lies just below the initials, both give 0 rather than -1.
    // Only non-Bopomofo input gives -1.
    void shouldClassifyLettersAndTones()
    {
        QCOMPARE(ZhuyinSyllableTable::initialIndexOf(QChar(0x3105)), 1);
        QCOMPARE(ZhuyinSyllableTable::initialIndexOf(QChar(0x3119)), 21);
        QCOMPARE(ZhuyinSyllableTable::initialIndexOf(QChar(0x311A)), 0);
        QCOMPARE(ZhuyinSyllableTable::initialIndexOf(QChar(0x3104)), 0);
        QCOMPARE(ZhuyinSyllableTable::initialIndexOf(QLatin1Char('b')), -1);
        QVERIFY(ZhuyinSyllableTable::finalIndexOf(QStringLiteral("a")) < 0);
        QVERIFY(ZhuyinSyllableTable::isMedialVowel(QChar(0x3129)));
        QVERIFY(!ZhuyinSyllableTable::isMedialVowel(QChar(0x311A)));

        // A space stands for the first tone; the index of a mark is its position in this string.
        const QString tones = letters({ 0x0020, 0x02D9, 0x02CA, 0x02C7, 0x02CB });
        QCOMPARE(ZhuyinSyllableTable::toneCount(), tones.size());
        for (int t = 0; t < tones.size(); ++t) {
            QVERIFY(ZhuyinSyllableTable::isToneMark(tones.at(t)));
            QCOMPARE(ZhuyinSyllableTable::toneIndexOf(tones.at(t)), t);
        }
        QVERIFY(!ZhuyinSyllableTable::isToneMark(QChar(0x3107)));
        // A letter that is not a tone mark falls back to tone 0.
        QCOMPARE(ZhuyinSyllableTable::toneIndexOf(QChar(0x3107)), 0);
    }

    // splitTone returns the syllable and its mark, with a space standing in when no mark is given.
    // It returns an empty list when no syllable is left.
    void shouldSplitOffTheTone_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("parts");
        const QString ma = letters({ 0x3107, 0x311A });
        QTest::newRow("no mark: first tone") << ma << QStringList { ma, QStringLiteral(" ") };
        QTest::newRow("third tone") << ma + QChar(0x02C7) << QStringList { ma, QString(QChar(0x02C7)) };
        QTest::newRow("space mark") << ma + QLatin1Char(' ') << QStringList { ma, QStringLiteral(" ") };
        QTest::newRow("only a mark") << QString(QChar(0x02CB)) << QStringList();
        QTest::newRow("empty") << QString() << QStringList();
    }
    void shouldSplitOffTheTone()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, parts);
        QCOMPARE(ZhuyinSyllableTable::splitTone(input), parts);
    }
};

// No QApplication is needed, since only static table functions are called.
QTEST_APPLESS_MAIN(TestZhuyinSyllableTable)
#include "tst_zhuyinsyllabletable.moc"
