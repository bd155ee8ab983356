/*
 * Tests GraphicsSerialNumberItem, a text item that shows a bound Counter's current value formatted
 * by number base, digit count, fill character and separator. The item follows its counter through
 * counterDataChanged and keeps the last shown value once the counter is gone. It is saved to and
 * read from a flat JSON object of SN-prefixed keys that carry position, font, scaling and
 * formatting. All test functions share one TestEnvironment, created in initTestCase and released
 * in cleanupTestCase. Several checks read the item's m_ fields directly.
 */
#include "counter.h"
#include "graphicsserialnumberitem.h"
#include "printheadband.h"
#include "testenvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

class TestSerialNumberItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_env.reset(new TestEnvironment); }
    void cleanupTestCase() { m_env.reset(); }

    void shouldHaveDefaultValuesOnCreation()
    {
        GraphicsSerialNumberItem item;
        QCOMPARE(item.type(), 65539);
        // A new item already shows six zeros, the default width with fill '0', without any counter
        // bound.
        QCOMPARE(item.toPlainText(), QStringLiteral("000000"));
        QCOMPARE(item.m_storedText, QStringLiteral("000000"));
        QCOMPARE(item.font().family(), QStringLiteral("SimHei"));
        QCOMPARE(item.font().pixelSize(), 150);
        QCOMPARE(item.counter(), nullptr);
        QCOMPARE(item.m_numberBase, 0);
        QCOMPARE(item.mode(), 0);
        QCOMPARE(int(item.m_digits), 6);
        QCOMPARE(int(item.m_counterId), 1);
        QCOMPARE(item.m_prefixChar, QLatin1Char('0'));
        QVERIFY(!item.m_needSeparator);
        QVERIFY(item.maxDigitWidth() > 0);
    }

    void shouldFormatTheCounterValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QChar>("fill");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<QString>("text");

        const QChar zero('0'), space(' '), none(0);
        QTest::newRow("decimal cut to last digits") << 7654321 << 0 << 6 << zero << false << "654321";
        QTest::newRow("decimal filled") << 42 << 0 << 6 << zero << false << "000042";
        QTest::newRow("no fill character") << 42 << 0 << 6 << none << false << "42";
        QTest::newRow("other fill character") << 42 << 0 << 4 << QChar('*') << false << "**42";
        QTest::newRow("hexadecimal lower case") << 255 << 1 << 4 << zero << false << "00ff";
        QTest::newRow("hexadecimal cut") << 0x12345 << 1 << 3 << zero << false << "345";
        QTest::newRow("base 34 last symbol") << 33 << 2 << 6 << none << false << "Z";
        QTest::newRow("base 34 skips I") << 18 << 2 << 6 << none << false << "J";
        QTest::newRow("base 34 skips O") << 23 << 2 << 6 << none << false << "P";
        QTest::newRow("base 34 two symbols") << 34 << 2 << 6 << none << false << "10";
        QTest::newRow("base 34 filled") << 34 << 2 << 6 << zero << false << "000010";
        QTest::newRow("base 34 zero") << 0 << 2 << 3 << none << false << "0";
        QTest::newRow("base 34 large") << 34 * 34 * 34 - 1 << 2 << 6 << none << false << "ZZZ";
        // Separators group the padded text in threes from the right, fill characters included, so
        // 4321 padded with spaces to six becomes '  4,321'. Three characters or fewer get no
        // separator.
        QTest::newRow("separator with fill") << 7654321 << 0 << 9 << zero << true << "007,654,321";
        QTest::newRow("separator groups fill characters") << 4321 << 0 << 6 << space << true << "  4,321";
        QTest::newRow("separator needs four characters") << 123 << 0 << 3 << zero << true << "123";
        QTest::newRow("separator on hexadecimal") << 0xabcdef << 1 << 8 << none << true << "abc,def";
        // Negative values are formatted as their unsigned 32-bit pattern: -1 gives 4294967295, cut
        // to 967295, or ffffffff in hexadecimal. Base 34 yields no digits for them, only fill.
        QTest::newRow("negative value as unsigned") << -1 << 0 << 6 << zero << false << "967295";
        QTest::newRow("negative value in hexadecimal") << -1 << 1 << 8 << zero << false << "ffffffff";
        QTest::newRow("negative value in base 34") << -1 << 2 << 6 << zero << false << "000000";
        QTest::newRow("unknown base: fill only") << 42 << 3 << 4 << zero << false << "0000";
        QTest::newRow("unknown base without fill") << 42 << 3 << 4 << none << false << "";
        QTest::newRow("zero digits") << 42 << 0 << 0 << zero << false << "";
        QTest::newRow("negative digits: no fill") << 42 << 0 << -1 << zero << false << "42";
        QTest::newRow("negative digits: no cut") << 7654321 << 0 << -3 << zero << false << "7654321";
        QTest::newRow("negative digits with separator") << 7654321 << 0 << -128 << zero << true << "7,654,321";
    }

    void shouldFormatTheCounterValue()
    {
        QFETCH(int, value);
        QFETCH(int, base);
        QFETCH(int, digits);
        QFETCH(QChar, fill);
        QFETCH(bool, separator);
        QFETCH(QString, text);

        Counter counter;
        counter.CurValue = value;
        GraphicsSerialNumberItem item(&counter);
        item.m_numberBase = base;
        // m_digits is a signed 8-bit field, so -128 is the lowest count it can hold.
        item.m_digits = qint8(digits);
        item.m_prefixChar = fill;
        item.m_needSeparator = separator;
        item.refreshItemText();
        QCOMPARE(item.toPlainText(), text);
    }

    void shouldFollowItsBoundCounter()
    {
        Counter first;
        first.CounterID = 4;
        first.CurValue = 55;
        Counter second;
        second.CounterID = -2;
        second.CurValue = 77;

        GraphicsSerialNumberItem item;
        item.setPos(0, 50);
        // Binding copies the counter's CounterID into m_counterId but leaves the text unchanged
        // until the counter signals.
        item.setCounter(&first);
        QCOMPARE(int(item.m_counterId), 4);
        QCOMPARE(item.toPlainText(), QStringLiteral("000000")); // binding does not refresh
        emit first.counterDataChanged();
        QCOMPARE(item.toPlainText(), QStringLiteral("000055"));
        QCOMPARE(int(item.printHeadMask()), 1);

        // Rebinding drops the connection to the first counter. m_counterId is read through qint8
        // because it holds -2 in a char.
        item.setCounter(&second);
        QCOMPARE(int(qint8(item.m_counterId)), -2);
        first.CurValue = 11;
        emit first.counterDataChanged(); // no longer bound
        QCOMPARE(item.toPlainText(), QStringLiteral("000055"));
        // The text reads 000078 after step, so stepping the bound counter both advances it from 77
        // and refreshes the item.
        second.step();
        QCOMPARE(item.toPlainText(), QStringLiteral("000078"));

        // Passing nullptr keeps the current counter and id instead of unbinding.
        item.setCounter(nullptr);
        QCOMPARE(item.counter(), &second);
        QCOMPARE(int(qint8(item.m_counterId)), -2);
    }

    void shouldSurviveItsCounter()
    {
        GraphicsSerialNumberItem item;
        {
            Counter counter;
            counter.CurValue = 9;
            item.setCounter(&counter);
            emit counter.counterDataChanged();
        }
        // Once the counter is destroyed the item reports no counter, and a refresh reformats the
        // last value it showed, 9.
        QCOMPARE(item.counter(), nullptr);
        item.refreshItemText(); // keeps the value last shown
        QCOMPARE(item.toPlainText(), QStringLiteral("000009"));
    }

    void shouldRoundTripItsLabelObject()
    {
        GraphicsSerialNumberItem item;
        item.setPos(12.8, 340.2);
        item.setZValue(2);
        item.setRotation(90);
        item.setLetterSpacing(3);
        item.setBold(true);
        item.setUnderline(true);
        item.setHorizontalScale(15);
        item.setVerticalScale(5);
        item.setData(DataKeyItemID, QStringLiteral("SN3"));
        item.m_numberBase = 2;
        item.m_digits = -4;
        item.m_counterId = char(-7);
        item.m_prefixChar = QChar(0);
        item.m_needSeparator = true;

        QJsonObject written;
        QVERIFY(item.writeItemJson(written));
        // Positions are truncated to integers, so 12.8 becomes 12 and 340.2 becomes 340. The
        // letter spacing of 3 is written under both SNspace and SNfontSpace.
        QCOMPARE(written.size(), 19);
        QCOMPARE(written.value("SNatX").toInt(), 12);
        QCOMPARE(written.value("SNatY").toInt(), 340);
        QCOMPARE(written.value("SNatZ").toInt(), 2);
        QCOMPARE(written.value("SNrotate").toDouble(), 90.0);
        QCOMPARE(written.value("SNspace").toDouble(), 3.0);
        QCOMPARE(written.value("SNfontSpace").toDouble(), 3.0);
        QCOMPARE(written.value("SNfont").toString(), item.font().toString());
        QCOMPARE(written.value("SNmode").toInt(), 0);
        QCOMPARE(written.value("SNsystemBase").toInt(), 2);
        // The signed counter id and digit count come out as -7 and -4, and the NUL fill is stored
        // as a one-character string.
        QCOMPARE(written.value("SNcounterID").toInt(), -7);
        QCOMPARE(written.value("SNpreFixChar").toString(), QString(QChar(0)));
        QCOMPARE(written.value("SNdigits").toInt(), -4);
        QCOMPARE(written.value("SNID").toString(), QStringLiteral("SN3"));
        QCOMPARE(written.value("SNhorizontalScale").toDouble(), 15.0);
        QCOMPARE(written.value("SNverticalScale").toDouble(), 5.0);
        QCOMPARE(written.value("SNneedSeparator").toBool(), true);
        QCOMPARE(written.value("SNIsBold").toBool(), true);
        QCOMPARE(written.value("SNIsItalic").toBool(), false);
        QCOMPARE(written.value("SNIsUnderline").toBool(), true);

        // Through the file's text form, as a label file stores it.
        const QJsonObject stored = QJsonDocument::fromJson(QJsonDocument(written).toJson()).object();
        GraphicsSerialNumberItem copy;
        // Writing the reread copy must give the same 19 keys. The NUL fill survives, the rotation
        // and two scales rebuild the same transform, and the extern flag stays unset.
        QVERIFY(copy.readItemJson(stored));
        QJsonObject again;
        copy.writeItemJson(again);
        QCOMPARE(again, written);
        QVERIFY(copy.m_prefixChar.isNull());
        QCOMPARE(copy.transform(), item.transform());
        QCOMPARE(copy.data(DataKeyIsExtern), QVariant());
        // The mask is recomputed from the restored position at y 340 rather than left at zero.
        QVERIFY(copy.printHeadMask() != 0); // recomputed after reading
        QCOMPARE(copy.printHeadMask(), PrintHeadBand::maskForItem(&copy));
    }

    void shouldReadOddValues_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("counterId");
        QTest::addColumn<qreal>("rotation");

        // Every object here is accepted. The text is refreshed only when SNpreFixChar is present,
        // and then it formats the unbound item's value 0. Without that key the default text stays.
        QTest::newRow("empty object: defaults, no refresh") << QJsonObject() << "000000" << 6 << 1 << 0.0;
        QTest::newRow("empty fill string turns fill off")
            << QJsonObject { { "SNpreFixChar", "" } } << "0" << 6 << 1 << 0.0;
        QTest::newRow("fill from first character")
            << QJsonObject { { "SNpreFixChar", "#x" }, { "SNdigits", 3 } } << "##0" << 3 << 1 << 0.0;
        // Numeric keys take only whole numbers. 4.5, 12.5 and 2.5 read as 0, while 4.0, 15.0 and
        // 3.0 are used. With 0 digits the refreshed text is empty.
        QTest::newRow("fractions read as 0") << QJsonObject { { "SNdigits", 4.5 }, { "SNrotate", 12.5 },
            { "SNcounterID", 2.5 }, { "SNpreFixChar", "0" } }
                                             << "" << 0 << 0 << 0.0;
        QTest::newRow("whole numbers stored as doubles") << QJsonObject { { "SNdigits", 4.0 }, { "SNrotate", 15.0 },
            { "SNcounterID", 3.0 }, { "SNpreFixChar", "0" } }
                                                         << "0000" << 4 << 3 << 15.0;
        // Digits are kept in 8 bits, so 258 wraps to 2.
        QTest::newRow("digits wrap to eight bits")
            << QJsonObject { { "SNdigits", 258 }, { "SNpreFixChar", "0" } } << "00" << 2 << 1 << 0.0;
        QTest::newRow("negative digits") << QJsonObject { { "SNdigits", -1 }, { "SNpreFixChar", "0" } } << "0" << -1
                                         << 1 << 0.0;
        // The base and digits are read, but the text stays 000000 because no fill key is present.
        QTest::newRow("text refreshed only with the fill key")
            << QJsonObject { { "SNdigits", 2 }, { "SNsystemBase", 5 } } << "000000" << 2 << 1 << 0.0;
        // Wrong JSON types read as zero or false: the string digits give 0 and "yes" gives false.
        // The numeric fill still triggers a refresh, and with 0 digits that refresh yields empty
        // text.
        QTest::newRow("wrong types") << QJsonObject { { "SNdigits", "3" }, { "SNneedSeparator", "yes" },
            { "SNpreFixChar", 5 } } << ""
                                     << 0 << 1 << 0.0;
    }

    void shouldReadOddValues()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, text);
        QFETCH(int, digits);
        QFETCH(int, counterId);
        QFETCH(qreal, rotation);

        GraphicsSerialNumberItem item;
        QVERIFY(item.readItemJson(object));
        QCOMPARE(item.toPlainText(), text);
        QCOMPARE(int(item.m_digits), digits);
        QCOMPARE(int(qint8(item.m_counterId)), counterId);
        QCOMPARE(item.rotation(), rotation);
        QVERIFY(!item.m_needSeparator);
        QCOMPARE(item.counter(), nullptr); // reading never binds
    }

    void shouldShowReadTextUntilCounterSignals()
    {
        GraphicsSerialNumberItem item;
        // The fill key makes reading refresh the text to 0000, and binding alone does not replace
        // it with the counter's 321.
        item.readItemJson({ { "SNcounterID", 5 }, { "SNdigits", 4 }, { "SNpreFixChar", "0" } });
        Counter counter;
        counter.CounterID = 5;
        counter.CurValue = 321;
        item.setCounter(&counter);
        QCOMPARE(item.toPlainText(), QStringLiteral("0000"));
        emit counter.counterDataChanged();
        QCOMPARE(item.toPlainText(), QStringLiteral("0321"));
    }

private:
    // Shared by every test function, alive from initTestCase until cleanupTestCase.
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_MAIN(TestSerialNumberItem)
#include "tst_serialnumberitem.moc"
