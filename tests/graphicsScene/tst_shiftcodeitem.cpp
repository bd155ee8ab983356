/*
 * Tests GraphicsShiftCodeItem, which shows the code of whichever shift in its table is running at
 * the clock time that the tests fix through SystemClock. Cases cover the default single shift,
 * wrap-around past midnight, duplicate, empty and invalid entries, the band mask that
 * refreshShiftText recomputes from position, removeShift bounds, and JSON round trips including
 * malformed input. init gives each test a fresh TestEnvironment, replaced by the next init.
 */
#include "graphicsshiftcodeitem.h"
#include "itemtypes.h"
#include "printheadband.h"
#include "systemclock.h"
#include "testenvironment.h"

#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// "code@hh:mm[:ss]" per shift; a time the toolkit cannot read gives an invalid start.
void fillShifts(GraphicsShiftCodeItem &item, const QStringList &shifts)
{
    // Clears first, so the default shift A does not stay ahead of the listed shifts.
    item.shifts().clear();
    for (const QString &shift : shifts) {
        const int at = shift.indexOf(QLatin1Char('@'));
        // Qt::TextDate rejects a one-digit hour, so "8:30" gives an invalid start, and it accepts
        // seconds, as in "06:00:45".
        item.addShift(shift.left(at), QTime::fromString(shift.mid(at + 1), Qt::TextDate));
    }
}

void setTimeOfDay(const QString &time)
{
    // The time is parsed with milliseconds, so every time string passed here must end in ".zzz".
    SystemClock::setFixed(QDateTime(QDate(2024, 3, 5), QTime::fromString(time, QStringLiteral("hh:mm:ss.zzz"))));
}
} // namespace

class TestShiftCodeItem : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env.reset(new TestEnvironment); }

    void shouldStartWithShiftA()
    {
        GraphicsShiftCodeItem item;
        QCOMPARE(item.type(), 65543);
        QCOMPARE(item.toPlainText(), QStringLiteral("A"));
        QCOMPARE(item.m_storedText, QStringLiteral("A"));
        QCOMPARE(item.shifts().size(), 1);
        QCOMPARE(item.shifts().first().startTime, QTime(0, 0));
        QCOMPARE(item.fontPixelSize(), 150);
    }

    void shouldChooseRunningShift_data()
    {
        QTest::addColumn<QStringList>("shifts");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("expected");

        // Worked example: at 03:00 no start has passed that day, so the latest start, C at 22:00,
        // is still running from the evening before.
        const QStringList threeShifts { "A@06:00", "B@14:00", "C@22:00" };
        QTest::newRow("night before first start") << threeShifts << "03:00:00.000"
                                                  << "C";
        QTest::newRow("just before A") << threeShifts << "05:59:59.999"
                                       << "C";
        QTest::newRow("A starts") << threeShifts << "06:00:00.000"
                                  << "A";
        QTest::newRow("just before B") << threeShifts << "13:59:59.999"
                                       << "A";
        QTest::newRow("B starts") << threeShifts << "14:00:00.000"
                                  << "B";
        QTest::newRow("just before C") << threeShifts << "21:59:59.999"
                                       << "B";
        QTest::newRow("C starts") << threeShifts << "22:00:00.000"
                                  << "C";
        QTest::newRow("before midnight") << threeShifts << "23:59:00.000"
                                         << "C";
        QTest::newRow("midnight") << threeShifts << "00:00:00.000"
                                  << "C";
        QTest::newRow("table order does not matter")
            << QStringList { "C@22:00", "A@06:00", "B@14:00" } << "15:00:00.000"
            << "B";
        // With equal starts the later table entry wins, both before and after that start.
        QTest::newRow("same start, later entry wins") << QStringList { "A@06:00", "B@06:00" } << "03:00:00.000"
                                                      << "B";
        QTest::newRow("same start, after it") << QStringList { "A@06:00", "B@06:00" } << "12:00:00.000"
                                              << "B";
        // X at 00:00 runs until Y starts at 12:00.
        QTest::newRow("midnight shift runs") << QStringList { "X@00:00", "Y@12:00" } << "03:00:00.000"
                                             << "X";
        QTest::newRow("midnight shift ends") << QStringList { "X@00:00", "Y@12:00" } << "12:00:00.000"
                                             << "Y";
        // At 10:00 the entry started at 06:00 has an empty code, and the expected text is B's.
        QTest::newRow("empty code found again") << QStringList { "@06:00", "B@14:00" } << "10:00:00.000"
                                                << "B";
        QTest::newRow("one shift at any time") << QStringList { "B@14:00" } << "03:00:00.000"
                                               << "B";
        // An empty table shows "Text", not an empty string.
        QTest::newRow("no shifts") << QStringList() << "03:00:00.000"
                                   << "Text";
        // Z's invalid start is never picked, whatever its position in the table, and A runs at
        // both times.
        QTest::newRow("invalid start never chosen") << QStringList { "Z@8:30", "A@06:00" } << "10:00:00.000"
                                                    << "A";
        QTest::newRow("invalid start before first") << QStringList { "A@06:00", "Z@8:30" } << "03:00:00.000"
                                                    << "A";
        // Two empty-code midnight entries give an empty text, unlike the empty table's "Text".
        QTest::newRow("only midnight starts qualify nowhere") << QStringList { "@00:00", "@00:00" } << "03:00:00.000"
                                                              << "";
    }

    void shouldChooseRunningShift()
    {
        QFETCH(QStringList, shifts);
        QFETCH(QString, now);
        QFETCH(QString, expected);

        GraphicsShiftCodeItem item;
        fillShifts(item, shifts);
        setTimeOfDay(now);
        item.refreshShiftText();
        QCOMPARE(item.toPlainText(), expected);
    }

    // The print controller's refresh relies on refreshShiftText for the bands, whatever the table size.
    void shouldUpdateBandMaskOnRefresh_data()
    {
        QTest::addColumn<QStringList>("shifts");

        QTest::newRow("no shifts") << QStringList();
        QTest::newRow("one shift") << QStringList { "A@00:00" };
        QTest::newRow("two shifts") << QStringList { "A@06:00", "B@14:00" };
    }

    // The scene owns the item and deletes it. The mask must follow the position after each
    // refresh, whatever the table size.
    void shouldUpdateBandMaskOnRefresh()
    {
        QFETCH(QStringList, shifts);

        QGraphicsScene scene;
        auto *item = new GraphicsShiftCodeItem;
        scene.addItem(item);
        fillShifts(*item, shifts);
        item->setPos(0, 100);
        item->refreshShiftText();
        QCOMPARE(int(item->printHeadMask()), 1);
        item->setPos(0, 700);
        item->refreshShiftText();
        // Moving to y = 700 and refreshing makes the mask equal to the band helper's result, with
        // bit 4 set and bit 1 cleared.
        QCOMPARE(int(item->printHeadMask()), int(PrintHeadBand::maskForItem(item)));
        QVERIFY(item->printHeadMask() & 4);
        QVERIFY(!(item->printHeadMask() & 1));
    }

    void shouldRemoveOnlyExistingRows()
    {
        GraphicsShiftCodeItem item;
        fillShifts(item, { "A@06:00", "B@14:00" });
        // Indices 2 and -1 fall outside the two rows and are ignored. Index 0 then removes A,
        // leaving B.
        item.removeShift(2);
        item.removeShift(-1);
        QCOMPARE(item.shifts().size(), 2);
        item.removeShift(0);
        QCOMPARE(item.shifts().size(), 1);
        QCOMPARE(item.shifts().first().code, QStringLiteral("B"));
    }

    void shouldRoundTripThroughLabelObject()
    {
        setTimeOfDay("15:00:00.000");
        QGraphicsScene scene;
        auto *item = new GraphicsShiftCodeItem;
        scene.addItem(item);
        // A has seconds and Z an invalid start, to check what the JSON form keeps.
        fillShifts(*item, { "A@06:00:45", "B@14:00", "Z@8:30" });
        item->setPos(10.5, 620.9);
        item->setZValue(1);
        item->setRotation(12.7);
        item->setData(DataKeyItemID, QStringLiteral("Shiftcode2"));
        item->setFontPixelSize(30);
        item->setBold(true);
        item->setUnderline(true);
        item->setVerticalScale(15);

        QJsonObject obj;
        QVERIFY(item->writeItemJson(obj));
        QCOMPARE(obj.size(), 13);
        // Rotation 12.7 and y 620.9 are written as 12 and 620. The reread copy therefore holds
        // whole numbers, and writing it again gives an identical object.
        QCOMPARE(obj.value("ShiftRotation"), QJsonValue(12));
        QCOMPARE(obj.value("ShiftY"), QJsonValue(620));
        QCOMPARE(obj.value("ShiftsUnderline"), QJsonValue(true));
        const QJsonArray entries = obj.value("ShiftVector").toArray();
        QCOMPARE(entries.size(), 3);
        // Seconds are dropped: 06:00:45 is written as "06:00" and read back as 06:00.
        QCOMPARE(entries.at(0).toObject().value("ShiftTime").toString(), QStringLiteral("06:00"));
        QCOMPARE(entries.at(0).toObject().value("ShiftContent").toString(), QStringLiteral("A"));
        // An invalid start is written as an empty string.
        QCOMPARE(entries.at(2).toObject().value("ShiftTime").toString(), QString());

        // Goes through JSON text so the check covers only what survives serialization.
        const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(obj).toJson()).object();
        GraphicsShiftCodeItem copy;
        QVERIFY(copy.readItemJson(reread));
        QCOMPARE(copy.shifts().size(), 3);
        QCOMPARE(copy.shifts().at(0).startTime, QTime(6, 0));
        QCOMPARE(copy.shifts().at(1).code, QStringLiteral("B"));
        QVERIFY(!copy.shifts().at(2).startTime.isValid());
        // The clock was fixed at 15:00, so the copy shows B after reading.
        QCOMPARE(copy.toPlainText(), QStringLiteral("B"));
        QCOMPARE(copy.m_storedText, QStringLiteral("B"));
        QCOMPARE(copy.pos(), QPointF(10, 620));
        QCOMPARE(copy.rotation(), 12.0);
        QCOMPARE(copy.data(DataKeyItemID).toString(), QStringLiteral("Shiftcode2"));
        QCOMPARE(copy.fontPixelSize(), 30);
        // 75 is the weight Qt 5 gives a bold font.
        QCOMPARE(copy.font().weight(), 75);
        QVERIFY(copy.font().underline());
        QCOMPARE(copy.verticalScale(), 15.0);
        QJsonObject again;
        copy.writeItemJson(again);
        QCOMPARE(again, obj);
    }

    // Removing the only row leaves an empty table showing "Text", written as an empty array.
    // Reading an empty array restores the single default shift A.
    void shouldRestoreShiftAFromEmptyTable()
    {
        GraphicsShiftCodeItem item;
        item.removeShift(0);
        item.refreshShiftText();
        QCOMPARE(item.toPlainText(), QStringLiteral("Text"));
        QJsonObject obj;
        item.writeItemJson(obj);
        QCOMPARE(obj.value("ShiftVector"), QJsonValue(QJsonArray()));

        GraphicsShiftCodeItem copy;
        copy.readItemJson(obj);
        QCOMPARE(copy.shifts().size(), 1);
        QCOMPARE(copy.toPlainText(), QStringLiteral("A"));
    }

    void shouldReadOddShiftVectors_data()
    {
        QTest::addColumn<QJsonValue>("vector");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstCode");
        QTest::addColumn<bool>("firstTimeValid");

        // A value that is not an array leaves the default table: one row, A, valid midnight start.
        // Elements missing a field, or not objects, still make a row, with an empty code or an
        // invalid time.
        QTest::newRow("not an array") << QJsonValue(QJsonObject { { "ShiftContent", "Q" } }) << 1 << "A" << true;
        QTest::newRow("text instead of array") << QJsonValue("B@06:00") << 1 << "A" << true;
        QTest::newRow("element without time")
            << QJsonValue(QJsonArray { QJsonObject { { "ShiftContent", "Q" } } }) << 1 << "Q" << false;
        QTest::newRow("element without code")
            << QJsonValue(QJsonArray { QJsonObject { { "ShiftTime", "07:15" } } }) << 1 << "" << true;
        QTest::newRow("element not an object") << QJsonValue(QJsonArray { 5 }) << 1 << "" << false;
        QTest::newRow("time with seconds")
            << QJsonValue(QJsonArray { QJsonObject { { "ShiftContent", "S" }, { "ShiftTime", "07:15:30" } } }) << 1
            << "S" << true;
        QTest::newRow("time as number") << QJsonValue(
            QJsonArray { QJsonObject { { "ShiftContent", "N" }, { "ShiftTime", 715 } } })
                                        << 1 << "N" << false;
    }

    void shouldReadOddShiftVectors()
    {
        QFETCH(QJsonValue, vector);
        QFETCH(int, rows);
        QFETCH(QString, firstCode);
        QFETCH(bool, firstTimeValid);

        GraphicsShiftCodeItem item;
        // readItemJson succeeds for every row here, malformed ones included.
        QVERIFY(item.readItemJson(QJsonObject { { "ShiftVector", vector } }));
        QCOMPARE(item.shifts().size(), rows);
        QCOMPARE(item.shifts().first().code, firstCode);
        QCOMPARE(item.shifts().first().startTime.isValid(), firstTimeValid);
    }

    void shouldReadOddScalarValues()
    {
        GraphicsShiftCodeItem item;
        item.setRotation(30);
        item.setBold(true);
        // A fractional rotation, texts where numbers or bools belong, and a numeric ID are not
        // converted. Each resets its property to zero, false or empty, overriding the rotation 30
        // and bold set above.
        QJsonObject obj { { "ShiftRotation", 12.5 }, { "ShiftX", "12" }, { "ShiftIsBold", "true" }, { "ShiftID", 7 },
            { "ShiftHorizontalScale", "x" } };
        QVERIFY(item.readItemJson(obj));
        QCOMPARE(item.rotation(), 0.0);
        QCOMPARE(item.x(), 0.0);
        QVERIFY(!item.font().bold());
        QCOMPARE(item.data(DataKeyItemID).toString(), QString());
        QCOMPARE(item.horizontalScale(), 0.0);
    }

private:
    QScopedPointer<TestEnvironment> m_env;
};

QTEST_MAIN(TestShiftCodeItem)
#include "tst_shiftcodeitem.moc"
