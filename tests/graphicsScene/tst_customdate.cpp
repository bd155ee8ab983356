/*
 * Checks the custom weekday and month name tables and the time offset that customdate.h keeps in
 * shared globals. It covers how readCustomDateSettings fills them from the CustomDate settings
 * group, how writeCustomDateSettings stores them, how the index accessors treat values out of
 * range, and how long stored names reach a GraphicsTimeItem label. Each test starts from English
 * names and no offset, which init sets, and cleanup clears any clock time a test has fixed.
 */
#include "customdate.h"
#include "graphicstimeitem.h"
#include "peakmemory.h"
#include "systemclock.h"
#include "testenvironment.h"

#include <QFile>
#include <QSettings>
#include <QTest>

namespace {
// Expected English names, which the accessors index from 1: week index 1 is Mon and month index 12
// is Dec.
const QStringList defaultWeek = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
const QStringList defaultMonths
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

} // namespace

class TestCustomDate : public QObject
{
    Q_OBJECT

private slots:
    // The globals outlive each test function, and readCustomDateSettings and the setters change
    // them, so every test needs them put back to the English defaults and a zero offset first.
    void init()
    {
        m_env.reset(new TestEnvironment);
        customWeekNames = defaultWeek;
        customMonthNames = defaultMonths;
        isTimeOffset = false;
        timeOffsetValue = 0;
    }

    // Gives SystemClock an empty QDateTime after each test, undoing the fixed time that
    // shouldReadNamesNoLongerThanThePageTakes sets.
    void cleanup() { SystemClock::setFixed(QDateTime()); }

    void shouldKeepEnglishNamesWithoutStoredGroup()
    {
        readCustomDateSettings();
        QCOMPARE(getCustomWeekName(1), QStringLiteral("Mon"));
        QCOMPARE(getCustomWeekName(7), QStringLiteral("Sun"));
        QCOMPARE(getCustomMonthName(1), QStringLiteral("Jan"));
        QCOMPARE(getCustomMonthName(12), QStringLiteral("Dec"));
        QVERIFY(!isTimeOffset);
        QCOMPARE(timeOffsetValue, 0);
    }

    // Once the group exists, a name key it lacks reads as an empty string, not the English
    // default. The tables keep their 7 and 12 entries, and joining all 19 gives an empty text.
    void shouldEmptyAllNamesWhenGroupHoldsOnlyOffsetFlag()
    {
        QSettings().setValue(QStringLiteral("CustomDate/isTimeOffset"), true);
        readCustomDateSettings();
        QVERIFY(isTimeOffset);
        QCOMPARE(timeOffsetValue, 0);
        QCOMPARE(customWeekNames.size(), 7);
        QCOMPARE(customMonthNames.size(), 12);
        QCOMPARE((customWeekNames + customMonthNames).join(QString()), QString());
    }

    // The offset is set in memory before reading; with no offset keys in the group, it must stay
    // true and 5.
    void shouldKeepOffsetWhenGroupHoldsOnlyNames()
    {
        isTimeOffset = true;
        timeOffsetValue = 5;
        QSettings settings;
        settings.setValue(QStringLiteral("CustomDate/Mon"), QStringLiteral("Lun"));
        settings.setValue(QStringLiteral("CustomDate/Dec"), QStringLiteral("Dic"));
        settings.sync();
        readCustomDateSettings();
        QVERIFY(isTimeOffset);
        QCOMPARE(timeOffsetValue, 5);
        QCOMPARE(getCustomWeekName(1), QStringLiteral("Lun"));
        // Tue has no key in the stored group, so it reads empty, not as the default.
        QCOMPARE(getCustomWeekName(2), QString());
        QCOMPARE(getCustomMonthName(12), QStringLiteral("Dic"));
    }

    void shouldRoundTripThroughSettings()
    {
        setCustomWeekName(7, QStringLiteral("SUN"));
        setCustomMonthName(3, QStringLiteral("MRZ"));
        isTimeOffset = true;
        timeOffsetValue = -3;
        writeCustomDateSettings();

        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("CustomDate/Sun")).toString(), QStringLiteral("SUN"));
        QCOMPARE(settings.value(QStringLiteral("CustomDate/Mar")).toString(), QStringLiteral("MRZ"));
        settings.beginGroup(QStringLiteral("CustomDate"));
        // 7 weekday names and 12 month names, all written even though only two changed, plus two
        // more keys from which the read below restores isTimeOffset and timeOffsetValue.
        QCOMPARE(settings.childKeys().size(), 7 + 12 + 2);
        settings.endGroup();

        // Memory goes back to the defaults first, so every value checked after
        // readCustomDateSettings must come from the store.
        customWeekNames = defaultWeek;
        customMonthNames = defaultMonths;
        isTimeOffset = false;
        timeOffsetValue = 0;
        readCustomDateSettings();
        QCOMPARE(getCustomWeekName(7), QStringLiteral("SUN"));
        QCOMPARE(getCustomWeekName(6), QStringLiteral("Sat"));
        QCOMPARE(getCustomMonthName(3), QStringLiteral("MRZ"));
        QVERIFY(isTimeOffset);
        QCOMPARE(timeOffsetValue, -3);
    }

    // The page takes names of at most 5 characters; a store holding longer ones gives them as far as the page would.
    // Each "ND" or "NR" of a date format prints a whole name: 200 of them with names of 20,000 characters made a text
    // of 4 million characters, 177 MB and 2 s at the label load.
    void shouldReadNamesNoLongerThanThePageTakes()
    {
        // The first five characters are Lundi, so a name cut to the page's limit reads as Lundi.
        const QString name = QStringLiteral("Lundi") + QString(20000, QLatin1Char('x'));
        QSettings settings;
        for (const char *key : { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Jan", "Feb", "Mar", "Apr", "May",
                 "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" })
            settings.setValue(QStringLiteral("CustomDate/") + QLatin1String(key), name);
        // Wed gets a short name, which must be read whole.
        settings.setValue(QStringLiteral("CustomDate/Wed"), QStringLiteral("Mi"));
        settings.sync();

        readCustomDateSettings();
        // A Monday in January: both names are the long ones.
        SystemClock::setFixed(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
        GraphicsTimeItem item;
        // Made after the settings read and after the item is built, so the measured growth covers
        // only the label that setTimeFormat makes.
        const PeakMemory peak;
        if (!peak.isKnown())
            QSKIP("no peak resident size to read");
        item.setTimeFormat(QStringLiteral("ND NR ").repeated(100));
        const qint64 grown = peak.growthKiB();
        QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
        // Each of the 100 repeats prints Lundi, a space, Lundi and a space: 5 + 1 + 5 + 1 = 12
        // characters, 1200 in all.
        QCOMPARE(item.toPlainText().size(), 100 * 12);
        QCOMPARE(getCustomWeekName(1), QStringLiteral("Lundi"));
        QCOMPARE(getCustomWeekName(3), QStringLiteral("Mi"));
        QCOMPARE(getCustomMonthName(12), QStringLiteral("Lundi"));
    }

    // Indexes just outside 1 to 7 for days and 1 to 12 for months, plus a negative one and a far
    // one.
    void shouldIgnoreIndexesOutsideTables_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<int>("index");

        QTest::newRow("day 0") << false << 0;
        QTest::newRow("day 8") << false << 8;
        QTest::newRow("day -1") << false << -1;
        QTest::newRow("month 0") << true << 0;
        QTest::newRow("month 13") << true << 13;
        QTest::newRow("month large") << true << 1000;
    }

    // A getter outside its table gives an empty string, and a setter there must leave both tables
    // equal to the English defaults.
    void shouldIgnoreIndexesOutsideTables()
    {
        QFETCH(bool, month);
        QFETCH(int, index);
        if (month) {
            QCOMPARE(getCustomMonthName(index), QString());
            setCustomMonthName(index, QStringLiteral("X"));
        } else {
            QCOMPARE(getCustomWeekName(index), QString());
            setCustomWeekName(index, QStringLiteral("X"));
        }
        QCOMPARE(customWeekNames, defaultWeek);
        QCOMPARE(customMonthNames, defaultMonths);
    }

private:
    QScopedPointer<TestEnvironment> m_env;
};

QTEST_MAIN(TestCustomDate)
#include "tst_customdate.moc"
