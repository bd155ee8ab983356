/*
 * Checks that log time stamps use ASCII digits even when the system locale writes its own digits.
 * main sets LC_ALL before the QApplication is built, because the system locale is read only once.
 * The single test then checks formatLine and the full bytes of a start, a record and a finish
 * written to the file.
 */
#include "mylog.h"
#include "systemclock.h"
#include "testenvironment.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTest>

// The log's time stamps under a system locale that writes its own digits (read once, before the application is
// built, hence this test's own main).
class TestMyLogSystemLocale : public QObject
{
    Q_OBJECT

private slots:
    void shouldStampRecordsWithAsciiDigits()
    {
        // If the locale did not take, the test would pass without proving anything, so it stops
        // here.
        QVERIFY2(QLocale::system().zeroDigit() != QLatin1Char('0'), "the system locale did not take");
        TestEnvironment env;
        SystemClock::setFixed(QDateTime(QDate(2024, 3, 26), QTime(8, 15, 0)));
        // The log is reset to closed with only SystemMsg in the mask, so nothing earlier in the
        // process can change the bytes written.
        MyLog::logActive = false;
        MyLog::logPath = QStringLiteral("Spray/log.txt");
        MyLog::logTypeMask = SystemMsg;

        QCOMPARE(MyLog::formatLine(QStringLiteral("Level 1 Log In!")),
            QStringLiteral("[2024-03-26 08:15:00]:Level 1 Log In!\r\n"));
        MyLog::startLog(MyLog::logPath);
        MyLog::writeLog(QStringLiteral("System started!"), SystemMsg);
        MyLog::finishLog();
        QFile file(MyLog::logPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every stamp must use ASCII digits, even though the system zero digit is not '0'.
        QCOMPARE(file.readAll(),
            QByteArray("\r\n*** Log Started.  2024-03-26 08:15:00 ***\r\n\r\n[2024-03-26 08:15:00]:System started!\r\n"
                       "\r\n*** Log Finished.  2024-03-26 08:15:00 ***\r\n\r\n"));
        SystemClock::setFixed(QDateTime());
    }
};

int main(int argc, char **argv)
{
    // This must come before QApplication, which reads the system locale once when it is built.
    qputenv("LC_ALL", "ar_EG.UTF-8");
    QApplication app(argc, argv);
    TestMyLogSystemLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mylogsystemlocale.moc"
