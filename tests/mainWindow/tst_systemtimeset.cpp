#include "accesslevel.h"
#include "customdate.h"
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

    const QDate day(2024, 3, 5);
    QTest::newRow("no offset") << QDateTime(day, QTime(10, 17, 42)) << false << 5 << QDateTime(day, QTime(10, 17, 42));
    QTest::newRow("forward over midnight stays today")
        << QDateTime(day, QTime(22, 30)) << true << 3 << QDateTime(day, QTime(1, 30));
    QTest::newRow("back over midnight stays today")
        << QDateTime(day, QTime(1, 0)) << true << -3 << QDateTime(day, QTime(22, 0));
    QTest::newRow("within the day") << QDateTime(day, QTime(8, 5)) << true << 2 << QDateTime(day, QTime(10, 5));
}

void TestSystemTimeSet::shouldShowTheClockShiftedOnlyInTheTimeOfDay()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, offsetOn);
    QFETCH(int, hours);
    QFETCH(QDateTime, shown);
    SystemClock::setFixed(now);
    isTimeOffset = offsetOn;
    timeOffsetValue = hours;

    SystemTimeSet popup;

    QCOMPARE(popup.findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEdit"))->dateTime(), shown);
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

    QCOMPARE(popup->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)), QSize(1024, 335)));
    QVERIFY(popup->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(popup->windowFlags() & Qt::Popup);

    emit popup->findChild<QCalendarWidget *>(QStringLiteral("calendarWidget"))->clicked(QDate(2024, 3, 21));
    QCOMPARE(popup->findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEdit"))->dateTime(),
        QDateTime(QDate(2024, 3, 21), QTime(14, 20)));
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
    QCOMPARE(MessageProbe::shown(), QStringList());
}

QTEST_MAIN(TestSystemTimeSet)
#include "tst_systemtimeset.moc"
