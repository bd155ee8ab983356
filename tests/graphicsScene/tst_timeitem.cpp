/*
 * Tests the date and time item: how its text is built from a format, the valid day, hour and
 * minute shifts, the custom week and month names and the time offset, plus its JSON round trip and
 * how it reads odd values. Before each item is made, the clock is fixed with
 * SystemClock::setFixed, and the text is built from that reading. It is built only on creation, on
 * a change of settings, or on refreshItemText. init makes a new environment and resets the globals
 * for custom names and the offset before every test, since some tests change them. The process
 * runs in UTC, except for the skipped-hour test, which sets a zone with summer time.
 */
#include "customdate.h"
#include "graphicstimeitem.h"
#include "itemtypes.h"
#include "localzone.h"
#include "printheadband.h"
#include "systemclock.h"
#include "testenvironment.h"

#include <QGraphicsScene>
#include <QJsonDocument>
#include <QTest>

#include <ctime>

namespace {
// Builds a local date and time at noon unless an hour is given, so shifts of whole days never
// cross midnight.
QDateTime at(int y, int mo, int d, int h = 12, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}
} // namespace

class TestTimeItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "UTC"); // no daylight-saving jumps inside the fixed moments
        // tzset makes the C runtime read the TZ variable just set.
        tzset();
    }

    void init()
    {
        m_env.reset(new TestEnvironment);
        // These are shared globals that shouldUseCustomNames and the offset rows change, so they
        // are reset before each test.
        customWeekNames = QStringList { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
        customMonthNames
            = QStringList { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        isTimeOffset = false;
        timeOffsetValue = 0;
    }

    void shouldStartWithTodaysDate()
    {
        SystemClock::setFixed(at(2024, 3, 5));
        GraphicsTimeItem item;
        QCOMPARE(item.type(), 65538);
        QCOMPARE(item.timeFormat(), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(item.validDays(), 0);
        QCOMPARE(item.validHours(), 0);
        QCOMPARE(item.validMinutes(), 0);
        // At 5 March 2024 the default format dd/MM/yyyy gives 05/03/2024.
        QCOMPARE(item.toPlainText(), QStringLiteral("05/03/2024"));
        QCOMPARE(item.m_storedText, QStringLiteral("05/03/2024"));
        QCOMPARE(item.fontPixelSize(), 150);
        QVERIFY(item.maxDigitWidth() > 0);
    }

    void shouldBuildText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("offset"); // custom offset in hours; 0 here means off
        QTest::addColumn<QString>("expected");

        // The last column is the text expected after the shifts: 5 March plus 10 days is
        // 15/03/2024.
        QTest::newRow("days added") << "dd/MM/yyyy" << at(2024, 3, 5) << 10 << 0 << 0 << 0 << "15/03/2024";
        QTest::newRow("days across year end")
            << "yyyy-MM-dd JD" << at(2023, 12, 31) << 1 << 0 << 0 << 0 << "2024-01-01 001";
        // One day back from 1 January 2024 is 31 December 2023, day 365, since 2023 is not a leap
        // year.
        QTest::newRow("negative days") << "dd.MM JD" << at(2024, 1, 1) << -1 << 0 << 0 << 0 << "31.12 365";
        // Sunday counts as day 01 and letter A, Monday as 02 and B, Saturday as 07 and G.
        QTest::newRow("sunday number and letter") << "NN NO" << at(2024, 3, 3) << 0 << 0 << 0 << 0 << "01 A";
        QTest::newRow("monday number and letter") << "NN NO" << at(2024, 3, 4) << 0 << 0 << 0 << 0 << "02 B";
        QTest::newRow("saturday number and letter") << "NN NO" << at(2024, 3, 9) << 0 << 0 << 0 << 0 << "07 G";
        QTest::newRow("day of year 1 February") << "JD" << at(2024, 2, 1) << 0 << 0 << 0 << 0 << "032";
        QTest::newRow("day of year leap 31 December") << "JD" << at(2024, 12, 31) << 0 << 0 << 0 << 0 << "366";
        // 1 January 2021 is a Friday, so it falls in ISO week 53 of the year before.
        QTest::newRow("ISO week of 1 January 2021") << "JW" << at(2021, 1, 1) << 0 << 0 << 0 << 0 << "53";
        QTest::newRow("ISO week without zero") << "JW" << at(2024, 1, 8) << 0 << 0 << 0 << 0 << "2";
        QTest::newRow("default names") << "ND NR" << at(2024, 3, 4) << 0 << 0 << 0 << 0 << "Mon Mar";
        // 4 March plus 2 days is Wednesday 6 March, day 31 + 29 + 6 = 066, so name and day codes
        // follow the valid days.
        QTest::newRow("codes follow valid days") << "ND JD" << at(2024, 3, 4) << 2 << 0 << 0 << 0 << "Wed 066";
        QTest::newRow("code in quotes") << "'ND'" << at(2024, 3, 4) << 0 << 0 << 0 << 0 << "Mon";
        // N followed by a letter that is no code, or at the end of the format, stays as a literal.
        QTest::newRow("N before other letter and last") << "NX N" << at(2024, 3, 4) << 0 << 0 << 0 << 0 << "NX N";
        QTest::newRow("J then code") << "JJD" << at(2024, 2, 1) << 0 << 0 << 0 << 0 << "J032";
        QTest::newRow("lower case is no code") << "nr no" << at(2024, 3, 4) << 0 << 0 << 0 << 0 << "nr no";
        QTest::newRow("empty format") << "" << at(2024, 3, 4) << 0 << 0 << 0 << 0 << "";
        // A shift of 24 hours or 60 minutes leaves the time unchanged, while -3 hours moves 10:20
        // back to 07:20.
        QTest::newRow("hours 24 ignored") << "hh:mm" << at(2024, 3, 5, 10, 20) << 0 << 24 << 0 << 0 << "10:20";
        QTest::newRow("minutes 60 ignored") << "hh:mm" << at(2024, 3, 5, 10, 20) << 0 << 0 << 60 << 0 << "10:20";
        QTest::newRow("hours back") << "hh:mm" << at(2024, 3, 5, 10, 20) << 0 << -3 << 0 << 0 << "07:20";
        // 23:30 plus 2 hours is 01:30 on the 6th, but JD stays 065 (5 March), so the day of year
        // follows only today plus valid days, not hour or minute shifts.
        QTest::newRow("hours past midnight")
            << "dd hh:mm JD" << at(2024, 3, 5, 23, 30) << 0 << 2 << 0 << 0 << "06 01:30 065";
        QTest::newRow("minutes past midnight")
            << "dd hh:mm" << at(2024, 3, 5, 23, 50) << 0 << 0 << 15 << 0 << "06 00:05";
        // Likewise 3 hours past 23:00 on 31 December 2023 prints the new date but JD 365 of the
        // old year.
        QTest::newRow("hours past year end")
            << "yyyy-MM-dd hh JD" << at(2023, 12, 31, 23, 0) << 0 << 3 << 0 << 0 << "2024-01-01 02 365";
        QTest::newRow("minutes back before midnight")
            << "dd hh:mm" << at(2024, 3, 5, 0, 10) << 0 << 0 << -20 << 0 << "04 23:50";
        // With an offset, the time of day wraps and the date stays: 23:30 + 2 gives 01:30 on the
        // 5th.
        QTest::newRow("offset wraps, date kept")
            << "dd hh:mm" << at(2024, 3, 5, 23, 30) << 0 << 0 << 0 << 2 << "05 01:30";
        QTest::newRow("negative offset wraps")
            << "dd hh:mm" << at(2024, 3, 5, 0, 15) << 0 << 0 << 0 << -1 << "05 23:15";
        // 22:00 + 1 h + 30 min + 1 h offset wraps to 00:30, and the date is today plus one valid
        // day, the 6th.
        QTest::newRow("offset and shifts keep today plus days")
            << "dd hh:mm" << at(2024, 3, 5, 22, 0) << 1 << 1 << 30 << 1 << "06 00:30";
    }

    void shouldBuildText()
    {
        QFETCH(QString, format);
        QFETCH(QDateTime, now);
        QFETCH(int, days);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(int, offset);
        QFETCH(QString, expected);

        SystemClock::setFixed(now);
        // An offset of 0 in a row means the offset is switched off.
        isTimeOffset = offset != 0;
        timeOffsetValue = offset;
        GraphicsTimeItem item;
        item.setTimeFormat(format);
        item.setValidDays(days);
        item.setValidHours(hours);
        item.setValidMinutes(minutes);
        QCOMPARE(item.buildTimeText(), expected);
        // The setters rebuild the shown text, so it equals a fresh build.
        QCOMPARE(item.toPlainText(), expected);
    }

    // A long format is taken a piece at a time (Qt's own formatting costs the square of its length); the text is
    // Qt's, whatever the fields, runs, quotes and halves of the day, and wherever the pieces are cut.
    void shouldFormatALongFormatAsQtDoes_data()
    {
        QTest::addColumn<QString>("format");
        const auto times = [](const char *unit, int count) { return QString::fromLatin1(unit).repeated(count); };
        QTest::newRow("runs of every field") << times("d", 29) + "/" + times("M", 13) + times("y", 14) + times("z", 13)
                + times("h", 25) + times("H", 13) + times("m", 13) + times("s", 37) + times("t", 13);
        QTest::newRow("hours, half of the day at the end") << times("hx", 300) + " a";
        QTest::newRow("hours, AP at the end") << times("h:mm ", 100) + "AP";
        QTest::newRow("hours, half of the day first") << "A " + times("hh:", 100);
        QTest::newRow("24-hour clock") << times("H:mm:ss ", 40);
        QTest::newRow("runs of a then p") << times("a", 13) + times("p", 13) + times("hh", 40);
        QTest::newRow("runs of A then P") << times("A", 24) + "P" + times("h", 30) + times("AP", 13);
        QTest::newRow("a and P are no pair") << times("aP", 40) + times("h", 40);
        QTest::newRow("quoted text") << times("'hh a' h ", 50) + "''" + times("H", 30) + " '" + times("a", 70) + "'";
        QTest::newRow("quotes inside quotes") << times("'it''s' hh ", 40) + "x";
        QTest::newRow("quote never closed") << times("hx", 50) + " a 'open hh" + times("d", 80);
        QTest::newRow("quote never closed, no half of the day") << times("hx", 50) + " '" + times("h", 80);
        QTest::newRow("codes of this system") << times("ND JD NN NO NR JW ", 30) + "h a";
        QTest::newRow("lone quotes") << times("''", 50) + times("d'", 40) + "'";
    }

    // A p.m. time and a time just after midnight, where 12-hour fields differ from 24-hour ones;
    // formatMoment must match QDateTime::toString exactly.
    void shouldFormatALongFormatAsQtDoes()
    {
        QFETCH(QString, format);
        for (const QDateTime &moment : { at(2024, 3, 5, 13, 4), at(2024, 12, 31, 0, 30) })
            QCOMPARE(GraphicsTimeItem::formatMoment(moment, format), moment.toString(format));
    }

    void shouldUseCustomNames_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("mondayName");
        QTest::addColumn<QString>("expected");

        // A custom name put into the text is not scanned again for codes, so MONDAY and NDNR stay
        // literal.
        QTest::newRow("custom name not scanned again") << "ND"
                                                       << "MONDAY"
                                                       << "MONDAY";
        QTest::newRow("empty name twice") << "NDND"
                                          << ""
                                          << "";
        QTest::newRow("name with codes inside") << "ND-NR"
                                                << "NDNR"
                                                << "NDNR-MAR";
    }

    void shouldUseCustomNames()
    {
        QFETCH(QString, format);
        QFETCH(QString, mondayName);
        QFETCH(QString, expected);

        // 4 March 2024 is a Monday, so the Monday name and the March name are the ones printed.
        SystemClock::setFixed(at(2024, 3, 4));
        setCustomWeekName(1, mondayName);
        setCustomMonthName(3, QStringLiteral("MAR"));
        GraphicsTimeItem item;
        item.setTimeFormat(format);
        QCOMPARE(item.toPlainText(), expected);
    }

    void shouldFollowTheClockOnlyOnRefresh()
    {
        SystemClock::setFixed(at(2024, 3, 5, 10, 0));
        GraphicsTimeItem item;
        item.setTimeFormat(QStringLiteral("hh:mm"));
        SystemClock::setFixed(at(2024, 3, 5, 10, 1));
        // Moving the clock alone does not change the text; it follows only after refreshItemText.
        QCOMPARE(item.toPlainText(), QStringLiteral("10:00"));
        item.refreshItemText();
        QCOMPARE(item.toPlainText(), QStringLiteral("10:01"));
    }

    // A pass reads the real clock once and lets go of that reading when the outermost pass ends; a fixed clock
    // still wins inside it.
    void shouldHoldOneReadingPerPass()
    {
        // An invalid date and time releases the fixed clock, so the real clock is read.
        SystemClock::setFixed(QDateTime());
        QDateTime held;
        {
            const SystemClock::Pass pass;
            held = SystemClock::now();
            {
                const SystemClock::Pass inner;
                QTest::qWait(20);
                // A nested pass shares the outer pass's reading even after 20 ms have passed.
                QCOMPARE(SystemClock::now(), held);
            }
            QTest::qWait(20);
            QCOMPARE(SystemClock::now(), held);
            SystemClock::setFixed(at(2024, 3, 5, 10, 0));
            // A fixed clock set inside a pass takes precedence over the held reading.
            QCOMPARE(SystemClock::now(), at(2024, 3, 5, 10, 0));
            SystemClock::setFixed(QDateTime());
        }
        // Once the outermost pass has ended, a new reading is taken, later than the held one.
        QVERIFY(SystemClock::now() > held);
    }

    void shouldRoundTripThroughLabelObject()
    {
        SystemClock::setFixed(at(2024, 3, 5, 8, 0));
        QGraphicsScene scene;
        auto *item = new GraphicsTimeItem;
        scene.addItem(item);
        item->setPos(200.9, 450);
        item->setZValue(2);
        item->setRotation(90);
        item->setData(DataKeyItemID, QStringLiteral("Time3"));
        item->setTimeFormat(QStringLiteral("yyyy-MM-dd hh:mm JD"));
        item->setValidDays(3);
        item->setValidHours(5);
        item->setValidMinutes(-15);
        item->setFontPixelSize(40);
        item->setLetterSpacing(2);
        item->setItalic(true);
        item->setHorizontalScale(12);
        item->setVerticalScale(20);

        QJsonObject obj;
        QVERIFY(item->writeItemJson(obj));
        // 16 keys, with no extern key for this item, which has no extern data set.
        QCOMPARE(obj.size(), 16);
        QCOMPARE(obj.value("TimeAtX"), QJsonValue(200));
        // Negative shifts are written as they are.
        QCOMPARE(obj.value("TimeValidMinutes"), QJsonValue(-15));
        QVERIFY(!obj.contains("TimeIsExtern"));

        const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(obj).toJson()).object();
        GraphicsTimeItem copy;
        scene.addItem(&copy);
        QVERIFY(copy.readItemJson(reread));
        QCOMPARE(copy.timeFormat(), item->timeFormat());
        QCOMPARE(copy.validDays(), 3);
        QCOMPARE(copy.validHours(), 5);
        QCOMPARE(copy.validMinutes(), -15);
        // 5 March 08:00 plus 3 days, 5 hours and -15 minutes gives 8 March 12:45, with JD 31 + 29
        // + 8 = 068.
        QCOMPARE(copy.toPlainText(), QStringLiteral("2024-03-08 12:45 068"));
        QCOMPARE(copy.pos(), QPointF(200, 450));
        QCOMPARE(copy.rotation(), 90.0);
        QCOMPARE(copy.data(DataKeyItemID).toString(), QStringLiteral("Time3"));
        QCOMPARE(copy.fontPixelSize(), 40);
        QVERIFY(copy.font().italic());
        QCOMPARE(copy.transform(), QTransform::fromScale(1.2, 2.0));
        // After reading inside a scene, the stored mask matches the band computation for the
        // item's position and is not empty.
        QCOMPARE(int(copy.printHeadMask()), int(PrintHeadBand::maskForItem(&copy)));
        QVERIFY(copy.printHeadMask() != 0);
        QJsonObject again;
        copy.writeItemJson(again);
        QCOMPARE(again, obj);
        scene.removeItem(&copy);
    }

    void shouldReadOddValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("expected"); // text at 5 March 2024 10:20 with format "dd hh:mm"

        // A non-whole day count or a day count as text is read as 0, so the date stays the 5th;
        // 2.0 counts as 2 and gives the 7th.
        QTest::newRow("days not whole") << "TimeValidDays" << QJsonValue(1.5) << "05 10:20";
        QTest::newRow("days as text") << "TimeValidDays" << QJsonValue("2") << "05 10:20";
        QTest::newRow("days whole double") << "TimeValidDays" << QJsonValue(2.0) << "07 10:20";
        QTest::newRow("hours not whole") << "TimeValidHours" << QJsonValue(2.5) << "05 10:20";
        // Out-of-range hour or minute shifts and a bool are ignored, leaving 10:20.
        QTest::newRow("hours 24") << "TimeValidHours" << QJsonValue(24) << "05 10:20";
        QTest::newRow("minutes as bool") << "TimeValidMinutes" << QJsonValue(true) << "05 10:20";
        QTest::newRow("minutes 90 ignored") << "TimeValidMinutes" << QJsonValue(90) << "05 10:20";
        // A format that is not a string becomes empty, so the text is empty.
        QTest::newRow("format as number") << "TimeMode" << QJsonValue(5) << "";
        QTest::newRow("format null") << "TimeMode" << QJsonValue() << "";
    }

    void shouldReadOddValues()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        QFETCH(QString, expected);

        SystemClock::setFixed(at(2024, 3, 5, 10, 20));
        GraphicsTimeItem item;
        // Starts from a valid format with no day shift; the row's key then replaces or adds one
        // value.
        QJsonObject obj { { "TimeMode", "dd hh:mm" }, { "TimeValidDays", 0 } };
        obj.insert(key, stored);
        QVERIFY(item.readItemJson(obj));
        QCOMPARE(item.toPlainText(), expected);
    }

    void shouldKeepDefaultsForMissingKeys()
    {
        SystemClock::setFixed(at(2024, 3, 5, 10, 20));
        GraphicsTimeItem item;
        // A rotation of 12.5 and a y given as text are read as 0, while the missing format keeps
        // the default dd/MM/yyyy.
        QJsonObject obj { { "TimeRotate", 12.5 }, { "TimeAtY", "x" } };
        QVERIFY(item.readItemJson(obj));
        QCOMPARE(item.timeFormat(), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(item.toPlainText(), QStringLiteral("05/03/2024"));
        QCOMPARE(item.rotation(), 0.0);
        QCOMPARE(item.y(), 0.0);
        QCOMPARE(item.horizontalScale(), 10.0);
        QVERIFY(item.data(DataKeyItemID).isNull());
        // At the origin the item lies in the first band only.
        QCOMPARE(int(item.printHeadMask()), 1);
    }

    // In a zone with daylight saving, the hour that the clocks skip (31 March 2024, 02:00 to 03:00 in central Europe)
    // does not exist on that day: a time of day that lands in it moves on by the hour, as adding days does without the
    // offset; the text is never lost.
    void shouldPrintAcrossTheSkippedHour_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("offsetOn");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");

        // 30 March 02:30 plus one day lands on 31 March 02:30, which does not exist, so the text
        // shows 03:30.
        QTest::newRow("days, offset off") << at(2024, 3, 30, 2, 30) << 1 << false << 0 << "31/03/2024 03:30";
        QTest::newRow("days, offset on at 0") << at(2024, 3, 30, 2, 30) << 1 << true << 0 << "31/03/2024 03:30";
        // The offset wraps 23:30 + 3 to 02:30 on the same date, which falls in the skipped hour
        // and moves on to 03:30.
        QTest::newRow("offset past midnight") << at(2024, 3, 31, 23, 30) << 0 << true << 3 << "31/03/2024 03:30";
        // 04:00 lies outside the skipped hour and is printed unchanged.
        QTest::newRow("offset outside the hour") << at(2024, 3, 30, 4, 0) << 1 << true << 0 << "31/03/2024 04:00";
    }

    void shouldPrintAcrossTheSkippedHour()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, days);
        QFETCH(bool, offsetOn);
        QFETCH(int, offset);
        QFETCH(QString, expected);

        // The zone object is kept for the rest of the test.
        const LocalZone zone(LocalZone::SummerTimeZone);
        // Builds the moment again from its date and time after the zone is set, so the wall-clock
        // reading is taken in that zone.
        SystemClock::setFixed(QDateTime(now.date(), now.time()));
        isTimeOffset = offsetOn;
        timeOffsetValue = offset;
        GraphicsTimeItem item;
        item.setTimeFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
        item.setValidDays(days);
        QCOMPARE(item.toPlainText(), expected);
    }

private:
    QScopedPointer<TestEnvironment> m_env;
};

QTEST_MAIN(TestTimeItem)
#include "tst_timeitem.moc"
