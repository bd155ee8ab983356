/*
 * Tests the time popup SystemTimeSet under a fixed SystemClock. With the offset global on, the
 * date-time field shows the clock shifted by timeOffsetValue hours, but only within the time of
 * day: the date stays the same. As a child of a 1024 x 600 window, the popup covers its top 335
 * pixels, deletes itself on close, and moves to a day picked on its calendar while keeping the
 * time. Below dateTimeLevel it opens disabled and shows no message. cleanup() resets the offset
 * and level globals the tests change.
 */
#include "accesslevel.h"
#include "customdate.h"
#include "localzone.h"
#include "messageprobe.h"
#include "slotconnectionguard.h"
#include "systemclock.h"
#include "systemtimeset.h"
#include "testenvironment.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QPointer>
#include <QTest>

#include <memory>

// The time popup over a 1024 x 600 main window, with a fixed clock.
class TestSystemTimeSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installSlotConnectionGuard(); }
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        isTimeOffset = false;
        timeOffsetValue = 0;
        currentUserLevel = 0;
        dateTimeLevel = 0;
        MessageProbe::closeAll();
        m_env.reset();
    }

    void shouldShowTheClockShiftedOnlyInTheTimeOfDay_data();
    void shouldShowTheClockShiftedOnlyInTheTimeOfDay();
    void shouldCoverTheTopOfTheWindowAndMoveToAPickedDay();
    void shouldOpenDisabledWithoutMessageBelowItsLevel();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestSystemTimeSet::shouldShowTheClockShiftedOnlyInTheTimeOfDay_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("offsetOn");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QDateTime>("shown");
    QTest::addColumn<QByteArray>("zone"); // empty: the zone the tests run in

    const QDate day(2024, 3, 5);
    QTest::newRow("no offset") << QDateTime(day, QTime(10, 17, 42)) << false << 5 << QDateTime(day, QTime(10, 17, 42))
                               << QByteArray();
    // For example 22:30 shifted by 3 hours shows 01:30 on the same 5 March, not on 6 March.
    QTest::newRow("forward over midnight stays today")
        << QDateTime(day, QTime(22, 30)) << true << 3 << QDateTime(day, QTime(1, 30)) << QByteArray();
    // Going back works the same way: 01:00 shifted by -3 hours shows 22:00 on the same day.
    QTest::newRow("back over midnight stays today")
        << QDateTime(day, QTime(1, 0)) << true << -3 << QDateTime(day, QTime(22, 0)) << QByteArray();
    QTest::newRow("within the day") << QDateTime(day, QTime(8, 5)) << true << 2 << QDateTime(day, QTime(10, 5))
                                    << QByteArray();
    // Summer time starts at 02:00 on 2024-03-31: the shifted time of day falls into the skipped hour of today.
    const QDate springForward(2024, 3, 31);
    QTest::newRow("into the hour skipped today") << QDateTime(springForward, QTime(23, 30)) << true << 3
                                                 << QDateTime(springForward, QTime(2, 30)) << LocalZone::SummerTimeZone;
}

void TestSystemTimeSet::shouldShowTheClockShiftedOnlyInTheTimeOfDay()
{
    QFETCH(bool, offsetOn);
    QFETCH(int, hours);
    QFETCH(QDateTime, shown);
    QFETCH(QByteArray, zone);
    // The zone is set before the clock is fixed, so the fixed date and time are read as local
    // times of that zone; it is restored when the test ends.
    const LocalZone localZone(zone);
    QFETCH(QDateTime, now);
    SystemClock::setFixed(QDateTime(now.date(), now.time())); // a local time of the zone now set
    isTimeOffset = offsetOn;
    timeOffsetValue = hours;

    SystemTimeSet popup;

    const QDateTimeEdit *field = popup.findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEdit"));
    QCOMPARE(field->date(), shown.date());
    QCOMPARE(field->time(), shown.time());
}

void TestSystemTimeSet::shouldCoverTheTopOfTheWindowAndMoveToAPickedDay()
{
    SystemClock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
    QWidget window;
    window.setGeometry(0, 0, 1024, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<SystemTimeSet> popup = new SystemTimeSet(&window);
    popup->show();

    // The popup's top-left corner sits on the window's own top-left in global coordinates, and the
    // popup spans the full width.
    QCOMPARE(popup->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)), QSize(1024, 335)));
    QVERIFY(popup->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(popup->windowFlags() & Qt::Popup);

    // The calendar's clicked signal is emitted directly, so the picked day arrives without any
    // mouse event.
    emit popup->findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"))->clicked(QDate(2024, 3, 21));
    const QDateTimeEdit *field = popup->findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEdit"));
    QCOMPARE(field->date(), QDate(2024, 3, 21));
    // The picked day changes only the date; the fixed clock's 14:20 stays.
    QCOMPARE(field->time(), QTime(14, 20));
    popup->close();
    QTRY_VERIFY(popup.isNull());
}

void TestSystemTimeSet::shouldOpenDisabledWithoutMessageBelowItsLevel()
{
    dateTimeLevel = 2;
    currentUserLevel = 1;
    SystemTimeSet low;
    QVERIFY(!low.isEnabled());
    currentUserLevel = 2;
    SystemTimeSet reached;
    QVERIFY(reached.isEnabled());
    // shown() is used because a message that appeared here would count, not only one left open.
    QCOMPARE(MessageProbe::shown(), QStringList());
}

QTEST_MAIN(TestSystemTimeSet)
#include "tst_systemtimeset.moc"
