/*
 * Tests MyLog's static log state and the LogWidget page against a fixed clock and a fresh
 * TestEnvironment for each test function. Most tests call startLog, writeLog, finishLog or
 * clearLog and then compare the raw bytes of Spray/log.txt with the expected start and finish
 * blocks and record lines. MyLog keeps its state in static fields and the global needLog, which
 * stay set between test functions, so init must reset them before each one. The later tests build
 * a LogWidget and check that its text browser, check boxes and buttons both show and change that
 * same state and the stored settings.
 */
#include "logwidget.h"
#include "mylog.h"
#include "resourcemanage.h"
#include "systemclock.h"
#include "testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Every stamp in the expected bytes below matches this time, because init fixes SystemClock to it.
const QDateTime At(QDate(2024, 3, 26), QTime(8, 15, 0));
// The text startLog writes when it opens the log, with CRLF line ends as raw bytes; FinishBlock is
// what finishLog writes.
const QByteArray StartBlock = "\r\n*** Log Started.  2024-03-26 08:15:00 ***\r\n\r\n";
const QByteArray FinishBlock = "\r\n*** Log Finished.  2024-03-26 08:15:00 ***\r\n\r\n";

QByteArray readLog()
{
    QFile file(QStringLiteral("Spray/log.txt"));
    // A file that cannot be opened gives a marker that differs from every expected content,
    // including the empty one, so a missing file is never taken for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Answers the next modal message box with the given button.
void answerNextMessageBox(QMessageBox::StandardButton answer)
{
    // A zero-delay shot runs on the next pass of the event loop, which is the loop of the modal
    // box opened by the click that follows, so it must be queued before that click.
    QTimer::singleShot(0, [answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // QVERIFY inside the lambda only leaves the lambda, but it still records the failure for
        // the running test.
        QVERIFY(box);
        box->button(answer)->click();
    });
}

} // namespace

// Holds one TestEnvironment for each test function, made in init and dropped in cleanup.
class TestMyLog : public QObject
{
    Q_OBJECT

    QScopedPointer<TestEnvironment> m_env;

private slots:
    void init()
    {
        m_env.reset(new TestEnvironment);
        SystemClock::setFixed(At);
        needLog = false;
        // Each test starts with the log closed, at the default path and with only SystemMsg in the
        // mask.
        MyLog::logActive = false;
        MyLog::logPath = QStringLiteral("Spray/log.txt");
        MyLog::logTypeMask = SystemMsg;
    }
    // Dropping the environment after each test keeps one test's log file and settings out of the
    // next.
    void cleanup() { m_env.reset(); }

    void shouldFormatRecordLineAsUtf8WithCrLf_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("log-in") << "Level 1 Log In!" << QByteArray("[2024-03-26 08:15:00]:Level 1 Log In!\r\n");
        // The non-ASCII row expects UTF-8 bytes, and the empty row shows that a null message still
        // gets its stamp and CRLF.
        QTest::newRow("non-ASCII") << QStringLiteral(
            "喷印参数 Ä") << QByteArray("[2024-03-26 08:15:00]:") + QStringLiteral("喷印参数 Ä").toUtf8() + "\r\n";
        QTest::newRow("empty") << QString() << QByteArray("[2024-03-26 08:15:00]:\r\n");
    }
    void shouldFormatRecordLineAsUtf8WithCrLf()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, line);
        // formatLine returns a QString, so it is turned into UTF-8 to compare bytes with the
        // expected line.
        QCOMPARE(MyLog::formatLine(message).toUtf8(), line);
        MyLog::startLog(MyLog::logPath);
        MyLog::writeLog(message, SystemMsg);
        // The file must hold the start block followed by exactly this one line.
        QCOMPARE(readLog(), StartBlock + line);
    }

    void shouldWriteOnlyTypesInTheMask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("written");
        QTest::newRow("default mask, system") << int(SystemMsg) << int(SystemMsg) << true;
        QTest::newRow("default mask, user access") << int(SystemMsg) << int(UserAccess) << false;
        QTest::newRow("parameters") << (UserAccess | ParameterModify) << int(ParameterModify) << true;
        QTest::newRow("user access") << (UserAccess | ParameterModify) << int(UserAccess) << true;
        QTest::newRow("print times not set") << (UserAccess | ParameterModify) << int(PrintTimes) << false;
        QTest::newRow("external not set") << (UserAccess | ParameterModify) << int(ExternalMsg) << false;
        QTest::newRow("empty mask") << 0 << int(SystemMsg) << false;
        // 31 sets the five lowest bits, so the ExternalMsg record is written.
        QTest::newRow("all bits") << 31 << int(ExternalMsg) << true;
    }
    void shouldWriteOnlyTypesInTheMask()
    {
        QFETCH(int, mask);
        QFETCH(int, type);
        QFETCH(bool, written);
        MyLog::startLog(MyLog::logPath);
        // The mask is set after startLog, because startLog can replace it with a stored mask, as
        // the test of one start block shows.
        MyLog::logTypeMask = mask;
        MyLog::writeLog(QStringLiteral("record"), type);
        QCOMPARE(readLog(), StartBlock + (written ? QByteArray("[2024-03-26 08:15:00]:record\r\n") : QByteArray()));
    }

    // The log is never started here: writeLog then creates no file, and logFilePath stays empty.
    void shouldWriteNothingWhileTheLogIsClosed()
    {
        MyLog::writeLog(QStringLiteral("record"), SystemMsg);
        QVERIFY(!QFile::exists(QStringLiteral("Spray/log.txt")));
        QCOMPARE(MyLog::logFilePath(), QString());
    }

    void shouldStartFromSettingsAtStartUp_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("absent") << QVariant() << QByteArray();
        QTest::newRow("false") << QVariant(false) << QByteArray();
        QTest::newRow("true") << QVariant(true) << StartBlock + "[2024-03-26 08:15:00]:System started!\r\n";
    }
    void shouldStartFromSettingsAtStartUp()
    {
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, content);
        // The "absent" row leaves the key out altogether, so initLog finds no stored value.
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("LogInfo/needLog"), stored);
        MyLog::initLog();
        // The way the main window writes its first line.
        if (needLog)
            MyLog::writeLog(QStringLiteral("System started!"), SystemMsg);
        QCOMPARE(readLog(), content);
        // The log ends up active only in the row whose file got content.
        QCOMPARE(MyLog::logActive, !content.isEmpty());
    }

    void shouldKeepOneStartBlockAndStoreTheMaskWhenFinished()
    {
        MyLog::startLog(MyLog::logPath);
        // A second start while the log is open must not add a second start block.
        MyLog::startLog(MyLog::logPath);
        QCOMPARE(readLog(), StartBlock);

        MyLog::addLogType(UserAccess);
        // SystemMsg | UserAccess minus SystemMsg leaves UserAccess alone, which is the value
        // expected under LogInfo/logLevel.
        MyLog::removeLogType(SystemMsg);
        MyLog::finishLog();
        QCOMPARE(readLog(), StartBlock + FinishBlock);
        QCOMPARE(QSettings().value(QStringLiteral("LogInfo/logLevel")).toInt(), int(UserAccess));
        QCOMPARE(MyLog::logFilePath(), QString());

        // The mask is put back to SystemMsg so the next check shows startLog reloading the stored
        // UserAccess.
        MyLog::logTypeMask = SystemMsg;
        MyLog::startLog(MyLog::logPath);
        QCOMPARE(MyLog::logTypeMask, int(UserAccess));
        // Starting again appends a new block after the finish block; it never truncates the file.
        QCOMPARE(readLog(), StartBlock + FinishBlock + StartBlock);
    }

    void shouldStayClosedWhenTheFileCannotBeOpened()
    {
        // A path whose folder does not exist makes the start fail, leaving the log closed and
        // logPath unchanged.
        MyLog::startLog(QStringLiteral("missing/folder/log.txt"));
        QVERIFY(!MyLog::logActive);
        QCOMPARE(MyLog::logPath, QStringLiteral("Spray/log.txt"));

        // A finish that cannot reach the file leaves the log open and the mask unsaved.
        MyLog::startLog(MyLog::logPath);
        // Putting a folder of the same name in place of the file means finishLog cannot open it.
        QVERIFY(QFile::remove(MyLog::logPath) && QDir().mkdir(MyLog::logPath));
        MyLog::finishLog();
        QVERIFY(MyLog::logActive);
        QVERIFY(!QSettings().contains(QStringLiteral("LogInfo/logLevel")));
    }

    void shouldClearToAnEmptyFile()
    {
        MyLog::startLog(MyLog::logPath);
        MyLog::writeLog(QStringLiteral("old"), SystemMsg);
        // Clearing leaves zero bytes with no new start block, and the log stays active, so later
        // records are still appended.
        MyLog::clearLog();
        QCOMPARE(readLog(), QByteArray());
        MyLog::writeLog(QStringLiteral("new"), SystemMsg);
        QCOMPARE(readLog(), QByteArray("[2024-03-26 08:15:00]:new\r\n"));
    }

    void shouldShowTheOpenLogLiveOnThePage()
    {
        MyLog::setNeedLog(true);
        MyLog::startLog(MyLog::logPath);
        MyLog::addLogType(UserAccess);
        LogWidget page;
        page.show();
        auto *view = page.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
        // The view holds the file as it was when the page was built, with CRLF shown as LF.
        QCOMPARE(view->toPlainText().toUtf8(), QByteArray(StartBlock).replace("\r\n", "\n"));
        QVERIFY(page.findChild<QCheckBox *>(QStringLiteral("needLogCheckBox"))->isChecked());
        // The page's check boxes follow needLog and the mask as they stood when it was built.
        QVERIFY(page.findChild<QCheckBox *>(QStringLiteral("userAccessBox"))->isChecked());
        QVERIFY(!page.findChild<QCheckBox *>(QStringLiteral("parameterModifyBox"))->isChecked());

        MyLog::writeLog(QStringLiteral("Ölstand 喷头"), UserAccess);
        // QTRY is needed because the view picks up the new record only after the event loop has
        // run.
        QTRY_VERIFY(view->toPlainText().endsWith(QStringLiteral("]:Ölstand 喷头\n")));

        // Answering No leaves the file as it is; only Yes empties both the file and the view.
        answerNextMessageBox(QMessageBox::No);
        QTest::mouseClick(page.findChild<QAbstractButton *>(QStringLiteral("clearLogBtn")), Qt::LeftButton);
        QVERIFY(!readLog().isEmpty());
        answerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(page.findChild<QAbstractButton *>(QStringLiteral("clearLogBtn")), Qt::LeftButton);
        QCOMPARE(readLog(), QByteArray());
        QTRY_VERIFY(view->toPlainText().isEmpty());
    }

    void shouldSwitchLoggingAndTypesFromThePage()
    {
        MyLog::startLog(MyLog::logPath);
        needLog = true;
        LogWidget page;
        page.show();
        auto *needBox = page.findChild<QCheckBox *>(QStringLiteral("needLogCheckBox"));
        auto *parameters = page.findChild<QCheckBox *>(QStringLiteral("parameterModifyBox"));
        // Clicking the box adds its bit to the mask at once, giving SystemMsg | ParameterModify.
        parameters->click();
        QCOMPARE(MyLog::logTypeMask, SystemMsg | ParameterModify);

        // Unchecking the box finishes the log, stores needLog false together with the mask, and
        // hides logSetWidget.
        needBox->click();
        QVERIFY(!needLog);
        QVERIFY(!MyLog::logActive);
        QVERIFY(!page.findChild<QWidget *>(QStringLiteral("logSetWidget"))->isVisible());
        QCOMPARE(QSettings().value(QStringLiteral("LogInfo/needLog")).toBool(), false);
        QCOMPARE(QSettings().value(QStringLiteral("LogInfo/logLevel")).toInt(), SystemMsg | ParameterModify);
        QVERIFY(readLog().endsWith(FinishBlock));

        // Checking it again restarts the log, so a new start block follows the finish block and
        // logOperationWidget is shown.
        needBox->click();
        QVERIFY(needLog && MyLog::logActive);
        QVERIFY(page.findChild<QWidget *>(QStringLiteral("logOperationWidget"))->isVisible());
        QVERIFY(readLog().endsWith(FinishBlock + StartBlock));
    }

    // A power cut can leave a run of zero bytes (and broken UTF-8) in the file; the records before and after it
    // must still be shown, and new ones keep arriving in the view.
    void shouldShowTheRecordsAroundDamagedBytes()
    {
        // The damaged run sits between two good records, so the view must show both of them and
        // then the new start block.
        m_env->writeFile(QStringLiteral("Spray/log.txt"),
            QByteArray("[2024-01-01 00:00:00]:before\r\n") + QByteArray(3, '\0') + "\xff\xfe\r\n"
                + "[2024-01-02 00:00:00]:after\r\n");
        MyLog::setNeedLog(true);
        MyLog::startLog(MyLog::logPath);
        MyLog::addLogType(UserAccess);
        LogWidget page;
        auto *view = page.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
        QVERIFY(view->toPlainText().startsWith(QStringLiteral("[2024-01-01 00:00:00]:before\n")));
        QVERIFY(view->toPlainText().contains(QStringLiteral("]:after\n")));
        QVERIFY(view->toPlainText().endsWith(QString::fromUtf8(StartBlock).replace(QStringLiteral("\r\n"), "\n")));

        MyLog::writeLog(QStringLiteral("Level 1 Log In!"), UserAccess);
        QTRY_VERIFY(view->toPlainText().endsWith(QStringLiteral("]:Level 1 Log In!\n")));
    }

    // A page built while the log is closed shows nothing, and it still shows nothing after the log
    // is switched on from the page.
    void shouldShowNothingWhenBuiltWithTheLogClosed()
    {
        m_env->writeFile(QStringLiteral("Spray/log.txt"), "[2024-01-01 00:00:00]:old\r\n");
        LogWidget page;
        auto *view = page.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
        QVERIFY(view->toPlainText().isEmpty());
        // This watcher only gives a point in time by which a watcher on the page would have seen
        // the same change.
        QFileSystemWatcher file({ QStringLiteral("Spray/log.txt") });
        QSignalSpy written(&file, &QFileSystemWatcher::fileChanged);
        page.findChild<QCheckBox *>(QStringLiteral("needLogCheckBox"))->click();
        QVERIFY(MyLog::logActive);
        // A watcher of the page's would have had its notice in the same pass as this one.
        QTRY_VERIFY_WITH_TIMEOUT(!written.isEmpty(), 10000);
        QVERIFY(view->toPlainText().isEmpty());
    }

    void shouldOpenTheExportPageForDataFiles()
    {
        QWidget window;
        // The export page must become a child of the page's parent window, not of the page itself.
        auto *page = new LogWidget(&window);
        window.show();
        QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("exportLogBtn")), Qt::LeftButton);
        auto *transfer = window.findChild<ResourceManage *>();
        QVERIFY(transfer);
        QCOMPARE(transfer->parentWidget(), &window);
        QCOMPARE(transfer->mode(), int(DataFiles));
        QVERIFY(transfer->isVisible());
    }
};

QTEST_MAIN(TestMyLog)
#include "tst_mylog.moc"
