/*
 * Tests showRebootScreen. Each case starts from a fresh TestEnvironment with a fixed clock and
 * logging off. The first test checks three things: the log is closed with its finishing banner
 * when start-up had opened it, the announcement window is visible before the recorded "sync" and
 * "reboot" commands run, and the window's text and style are as expected. The second test checks
 * that the window covers the primary screen, frameless and on top, over an existing window.
 * cleanup deletes every top-level widget so that the next case counts only its own windows.
 */
#include "mylog.h"
#include "rebootscreen.h"
#include "recordingcommandrunner.h"
#include "startup.h"
#include "systemclock.h"
#include "testenvironment.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

QByteArray readLog()
{
    QFile file(QStringLiteral("Spray/log.txt"));
    // A missing or unreadable log yields an empty array, which is exactly what the "log closed"
    // row expects.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRebootScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initApplicationResources(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        // The fixed clock is what makes both banners in the data rows read 2024-03-26 08:15:00.
        SystemClock::setFixed(QDateTime(QDate(2024, 3, 26), QTime(8, 15, 0)));
        needLog = false;
        MyLog::logActive = false;
        MyLog::logPath = QStringLiteral("Spray/log.txt");
    }
    void cleanup()
    {
        // Without this the windows of an earlier case would break the single-window count checked
        // below.
        for (QWidget *w : QApplication::topLevelWidgets())
            delete w;
        m_env.reset();
    }

    void shouldFinishTheLogShowTheScreenAndThenRestart_data();
    void shouldFinishTheLogShowTheScreenAndThenRestart();
    void shouldCoverThePrimaryScreenAboveTheMainWindow();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestRebootScreen::shouldFinishTheLogShowTheScreenAndThenRestart_data()
{
    QTest::addColumn<bool>("logOpen");
    QTest::addColumn<QByteArray>("log");
    const QByteArray start = "\r\n*** Log Started.  2024-03-26 08:15:00 ***\r\n\r\n";
    // initLog writes the start banner because needLog is set, and showRebootScreen appends the
    // finish banner, so both timestamps come from the fixed clock.
    QTest::newRow("log opened at start-up") << true << start + "\r\n*** Log Finished.  2024-03-26 08:15:00 ***\r\n\r\n";
    QTest::newRow("log closed") << false << QByteArray();
}

void TestRebootScreen::shouldFinishTheLogShowTheScreenAndThenRestart()
{
    QFETCH(bool, logOpen);
    QFETCH(QByteArray, log);
    QSettings().setValue(QStringLiteral("LogInfo/needLog"), logOpen);
    MyLog::initLog();
    RecordingCommandRunner runner;
    bool shownBeforeRestart = false;
    // The hook runs as each command is recorded, so it sees whether a labelled window is already
    // visible when "sync" is issued, not afterwards.
    runner.onRun = [&shownBeforeRestart](const RecordingCommandRunner::Call &) {
        for (QWidget *w : QApplication::topLevelWidgets())
            shownBeforeRestart |= w->isVisible() && w->findChild<QLabel *>();
    };

    showRebootScreen();

    QCOMPARE(readLog(), log);
    QVERIFY(!MyLog::logActive);
    QCOMPARE(runner.lines(), (QList<QStringList> { { "sync" }, { "reboot" } }));
    QVERIFY(shownBeforeRestart);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(windows.size(), 1);
    QWidget *screen = windows.first();
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->styleSheet(), QStringLiteral("QWidget{background-color:rgb(235,235,235);}"));
    auto *label = screen->findChild<QLabel *>();
    QCOMPARE(label->text(), QStringLiteral("System is rebooting..."));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->font().pixelSize(), 40);
    QVERIFY(label->font().bold());
}

// Whatever the window system does with a new top-level window, the operator sees only the announcement.
void TestRebootScreen::shouldCoverThePrimaryScreenAboveTheMainWindow()
{
    RecordingCommandRunner runner;
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 640, 400);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    showRebootScreen();

    QWidget *screen = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != &mainWindow)
            screen = w;
    }
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(screen->geometry(), primary);
    QCOMPARE(screen->frameGeometry(), primary);
    QVERIFY(screen->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(screen->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The top-level window found at the main window's centre must be the announcement, so the main
    // window is fully covered.
    QCOMPARE(QApplication::topLevelAt(mainWindow.geometry().center()), screen);
    QCOMPARE(QApplication::activeWindow(), screen);
}

QTEST_MAIN(TestRebootScreen)
#include "tst_rebootscreen.moc"
