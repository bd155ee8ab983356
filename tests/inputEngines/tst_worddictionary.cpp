/*
 * Tests the zhuyin and phrase dictionaries, both read from files that hold a
 * QDataStream-serialised vector of quint16 rows. A zhuyin row starts with five counts, one per
 * tone from 0 to 4, followed by the characters of each tone in that order. A lookup picks the row
 * for the zhuyin letters and then one tone's slice, chosen by the tone mark. A phrase file has
 * three rows: key characters, one start index per key into the third row, and the follower
 * characters. Fixtures are written to a temporary directory in either byte order, then read back
 * to check lookups, damaged or truncated files, a missing file and the built resource
 * dictionaries.
 */
#include "engineresources.h"
#include "phrasedictionary.h"
#include "zhuyindictionary.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Rows = QVector<QVector<quint16>>;
// Registers the row type so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Rows)

namespace {

const QString Ma = QStringLiteral("\u3107\u311A"); // syllable 25
const QString Zhi = QStringLiteral("\u3113"); // syllable 15, a lone initial

// One UTF-16 code unit per character, appended after the numeric counts in the fixture rows.
QVector<quint16> codes(const QString &text)
{
    QVector<quint16> values;
    for (QChar c : text)
        values << c.unicode();
    return values;
}

// Splits text into one-character strings, the form in which lookupWords returns its results.
QStringList chars(const QString &text)
{
    QStringList list;
    for (QChar c : text)
        list << QString(c);
    return list;
}

// Syllable 25 (ㄇㄚ): 媽 in tone 0, 嗎 in tone 1, 馬 and 碼 in tone 3, 罵 in tone 4; syllable 15 (ㄓ): 之 in tone 0.
Rows zhuyinRows()
{
    // 26 rows so that row 25 is the last. All rows other than 15 and 25 stay empty.
    Rows rows(26);
    rows[15] = QVector<quint16> { 1, 0, 0, 0, 0 } + codes(QStringLiteral("之"));
    // Counts 1,1,0,2,1: the tone-3 slice starts after 1 + 1 + 0 = 2 characters and takes two, 馬
    // and 碼.
    rows[25] = QVector<quint16> { 1, 1, 0, 2, 1 } + codes(QStringLiteral("媽嗎馬碼罵"));
    return rows;
}

// Keys 中 and 馬: 中 owns 國 and 文, 馬 (the last key) owns 上 up to the end of row 2.
Rows phraseRows()
{
    return { codes(QStringLiteral("中馬")), { 0, 2 }, codes(QStringLiteral("國文上")) };
}

// QDataStream writes a 32-bit row count, then a 32-bit count and the 16-bit values for each row,
// all in the given byte order.
QByteArray serialise(const Rows &rows, QDataStream::ByteOrder order)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(order);
    stream << rows;
    return bytes;
}

} // namespace

// The temporary directory lives as long as the test object, so every file written through write
// lands in it.
class TestWordDictionary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the file's path, or an empty string if writing failed, which makes the following
    // read fail.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

private slots:
    void shouldLookUpInEitherByteOrder_data()
    {
        QTest::addColumn<bool>("littleEndian");
        QTest::newRow("big-endian") << false;
        QTest::newRow("little-endian") << true;
    }
    void shouldLookUpInEitherByteOrder()
    {
        QFETCH(bool, littleEndian);
        const auto order = littleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;
        ZhuyinDictionary zhuyin;
        // The second argument tells the reader the byte order. The rows read back must equal the
        // fixture exactly.
        QVERIFY(zhuyin.readFromFile(write(QStringLiteral("z.dat"), serialise(zhuyinRows(), order)), littleEndian));
        QCOMPARE(zhuyin.rows(), zhuyinRows());
        QCOMPARE(zhuyin.lookupWords(Ma), chars(QStringLiteral("媽")));
        // With no mark the lookup gives the tone-0 slice. 0x02C7 picks the tone-3 slice and 0x02CB
        // the tone-4 slice.
        QCOMPARE(zhuyin.lookupWords(Ma + QChar(0x02C7)), chars(QStringLiteral("馬碼")));
        QCOMPARE(zhuyin.lookupWords(Ma + QChar(0x02CB)), chars(QStringLiteral("罵")));
        QCOMPARE(zhuyin.lookupWords(Zhi), chars(QStringLiteral("之")));

        PhraseDictionary phrases;
        QVERIFY(phrases.readFromFile(write(QStringLiteral("p.dat"), serialise(phraseRows(), order)), littleEndian));
        // 中 starts at 0 and 馬 at 2, so 中 owns followers 0 and 1. The last key runs on to the end
        // of row 2.
        QCOMPARE(phrases.lookupWords(QStringLiteral("中")), chars(QStringLiteral("國文")));
        QCOMPARE(phrases.lookupWords(QStringLiteral("馬")), chars(QStringLiteral("上")));
    }

    void shouldFindNothingForWhatIsNotThere_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("phrase");
        // 0x02CA picks tone 2, whose count in row 25 is 0.
        QTest::newRow("tone without characters") << Ma + QChar(0x02CA) << false;
        QTest::newRow("empty row") << QStringLiteral("\u3105\u311A") << false;
        QTest::newRow("row past the table") << QStringLiteral("\u3107\u3129") << false;
        QTest::newRow("no compound ㄧㄟ") << QStringLiteral("\u3127\u311F") << false;
        QTest::newRow("only a tone mark") << QStringLiteral("\u02C7") << false;
        QTest::newRow("empty input") << QString() << false;
        QTest::newRow("absent key") << QStringLiteral("國") << true;
        // Phrase keys are single characters, so a two-character input matches no key.
        QTest::newRow("two characters") << QStringLiteral("中馬") << true;
        QTest::newRow("no character") << QString() << true;
    }
    void shouldFindNothingForWhatIsNotThere()
    {
        QFETCH(QString, input);
        QFETCH(bool, phrase);
        ZhuyinDictionary zhuyin;
        PhraseDictionary phrases;
        // The cast gives both branches of the conditional the base type, so either dictionary is
        // used through one reference.
        WordDictionary &dictionary = phrase ? static_cast<WordDictionary &>(phrases) : zhuyin;
        QVERIFY(dictionary.readFromFile(
            write(QStringLiteral("d.dat"), serialise(phrase ? phraseRows() : zhuyinRows(), QDataStream::BigEndian)),
            false));
        QVERIFY(dictionary.lookupWords(input).isEmpty());
    }

    // Counts that promise more than the file holds end the read there; nothing past the data is read or allocated.
    void shouldStopAtCountsPastTheEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Rows>("rows");
        const QByteArray whole = serialise(zhuyinRows(), QDataStream::BigEndian);
        // The rows left when the read stops after row 24.
        const Rows first25 = zhuyinRows().mid(0, 25);
        const Rows letterA { { 0x41 } };
        QTest::newRow("last row cut short") << whole.left(whole.size() - 1) << first25;
        // Row 25 takes 4 bytes for its count and 2 × 10 for five counts and five characters, so
        // dropping 24 bytes removes it whole.
        QTest::newRow("last row missing") << whole.left(whole.size() - 4 - 2 * 10) << first25;
        // A row count of 0xffffffff followed by one row of one value: that row is kept and the
        // read ends with the data.
        QTest::newRow("huge row count") << QByteArray::fromHex("ffffffff"
                                                               "00000001"
                                                               "0041")
                                        << letterA;
        // The second row claims 0x7fffffff values, so only the first row is kept.
        QTest::newRow("huge value count") << QByteArray::fromHex("00000002"
                                                                 "00000001"
                                                                 "0041"
                                                                 "7fffffff"
                                                                 "0041")
                                          << letterA;
        // The only row is short of its count, so no row is kept and the read reports failure.
        QTest::newRow("value count past the end") << QByteArray::fromHex("00000001"
                                                                         "00000002"
                                                                         "0041")
                                                  << Rows();
        QTest::newRow("count cut short") << QByteArray::fromHex("000000") << Rows();
        QTest::newRow("empty file") << QByteArray() << Rows();
    }
    void shouldStopAtCountsPastTheEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Rows, rows);
        ZhuyinDictionary dictionary;
        // readFromFile succeeds only when at least one whole row was read.
        QCOMPARE(dictionary.readFromFile(write(QStringLiteral("cut.dat"), bytes), false), !rows.isEmpty());
        QCOMPARE(dictionary.rows(), rows);
    }

    void shouldIgnoreDamagedRows_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("phrase");
        Rows shortRow = zhuyinRows();
        shortRow[25].removeLast(); // counts promise 6 characters, 5 are left
        // Row 25 lacks characters its counts promise, so even the tone-0 character that is present
        // is not returned.
        QTest::newRow("row shorter than its counts") << shortRow << Ma << false;
        Rows countsOnly = zhuyinRows();
        countsOnly[25] = { 1, 0, 0 };
        QTest::newRow("row shorter than the counts") << countsOnly << Ma << false;
        Rows pastRow2 = phraseRows();
        pastRow2[1] = { 0, 4 };
        // 4 lies past the three values of row 2.
        QTest::newRow("start past row 2") << pastRow2 << QStringLiteral("中") << true;
        Rows descending = phraseRows();
        descending[1] = { 2, 1 };
        QTest::newRow("starts not ascending") << descending << QStringLiteral("中") << true;
        Rows fewStarts = phraseRows();
        fewStarts[1] = { 0 };
        QTest::newRow("fewer starts than keys") << fewStarts << QStringLiteral("中") << true;
        // Without the follower row the file still reads, but nothing is found.
        QTest::newRow("two rows") << Rows { phraseRows().at(0), phraseRows().at(1) } << QStringLiteral("中") << true;
    }
    void shouldIgnoreDamagedRows()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, input);
        QFETCH(bool, phrase);
        ZhuyinDictionary zhuyin;
        PhraseDictionary phrases;
        WordDictionary &dictionary = phrase ? static_cast<WordDictionary &>(phrases) : zhuyin;
        QVERIFY(
            dictionary.readFromFile(write(QStringLiteral("bad.dat"), serialise(rows, QDataStream::BigEndian)), false));
        // Every damaged case must give an empty list, with no partial results.
        QCOMPARE(dictionary.lookupWords(input), QStringList());
    }

    void shouldStayEmptyWithoutAFile()
    {
        ZhuyinDictionary dictionary;
        QVERIFY(dictionary.readFromFile(
            write(QStringLiteral("z.dat"), serialise(zhuyinRows(), QDataStream::BigEndian)), false));
        // A failed read after a good one clears the rows read before.
        QVERIFY(!dictionary.readFromFile(m_dir.filePath(QStringLiteral("missing.dat")), false));
        QVERIFY(dictionary.rows().isEmpty());
        QVERIFY(dictionary.lookupWords(Ma).isEmpty());
    }

    void shouldAnswerFromTheBuiltDictionaries()
    {
        // Called before the :/dict resource paths are opened.
        initInputEngineResources();
        ZhuyinDictionary zhuyin;
        PhraseDictionary phrases;
        QVERIFY(zhuyin.readFromFile(QStringLiteral(":/dict/dict_zhuyin.dat"), false));
        QVERIFY(phrases.readFromFile(QStringLiteral(":/dict/dict_phrases.dat"), false));
        // These row counts fix the size of the built files, so a rebuilt dictionary of another
        // size fails here.
        QCOMPARE(zhuyin.rows().size(), 858);
        QCOMPARE(phrases.rows().size(), 3);
        QCOMPARE(zhuyin.lookupWords(Ma + QChar(0x02C7)).value(0), QStringLiteral("馬"));
        QCOMPARE(zhuyin.lookupWords(QStringLiteral("\u3113\u3128\u3125")).value(0), QStringLiteral("中"));
        QCOMPARE(zhuyin.lookupWords(QStringLiteral("\u3115\u02CB")).value(0), QStringLiteral("是"));
        QVERIFY(phrases.lookupWords(QStringLiteral("中")).contains(QStringLiteral("國")));
    }

    // Common words come among the first followers of their first character.
    void shouldOfferCommonWordsFirst_data()
    {
        QTest::addColumn<QString>("word");
        for (const char *word : { "你好", "台灣", "臺灣", "謝謝", "說話", "中國", "生產" })
            QTest::newRow(word) << QString::fromUtf8(word);
    }
    void shouldOfferCommonWordsFirst()
    {
        QFETCH(QString, word);
        initInputEngineResources();
        PhraseDictionary phrases;
        QVERIFY(phrases.readFromFile(QStringLiteral(":/dict/dict_phrases.dat"), false));
        const QStringList followers = phrases.lookupWords(word.left(1));
        // Only the first three followers count. On failure, the message lists the first five.
        QVERIFY2(followers.mid(0, 3).contains(word.mid(1)), qPrintable(followers.mid(0, 5).join(QString())));
    }
};

QTEST_APPLESS_MAIN(TestWordDictionary)
#include "tst_worddictionary.moc"
