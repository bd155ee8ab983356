/*
 * Tests CommandRunner's rule for a device root. When a root other than "/" is set, the machine
 * commands reboot, ifconfig, route, mount, umount and date, and the update package program, are
 * only traced, while cp and sync still execute. With root "/" or no root, everything executes.
 * ExecuteRecorder swaps the process start for a recorder, so the rule is checked without touching
 * the machine. A second test starts real programs to check how arguments and failures reach the
 * Result.
 */
#include "commandrunner.h"
#include "devicepaths.h"

#include <QtTest>

namespace {
// The real runner's rule with the process start replaced: nothing here reaches the machine.
class ExecuteRecorder : public CommandRunner
{
public:
    QStringList executed;

protected:
    // Returns started with exit code 7, so an executed run reads as not ok with code 7, unlike a
    // traced run, which the test expects to report ok with code 0.
    Result execute(const QString &program, const QStringList &arguments, int) override
    {
        // Records one string per call, program and arguments joined by spaces, e.g. "reboot eth0";
        // only the number of entries is checked.
        executed << (QStringList(program) + arguments).join(QLatin1Char(' '));
        Result result;
        result.started = true;
        result.exitCode = 7;
        return result;
    }
};
} // namespace

class TestCommandRunner : public QObject
{
    Q_OBJECT

private slots:
    // Clears the root set by a data row so it does not carry into later tests.
    void cleanup() { DevicePaths::setRoot(QString()); }

    void shouldOnlyTraceMachineCommandsUnderADeviceRoot_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("executed");
        QTest::newRow("reboot, rooted") << "/tmp/device" << "reboot" << false;
        QTest::newRow("reboot by path, rooted") << "/tmp/device" << "/sbin/reboot" << false;
        QTest::newRow("ifconfig, rooted") << "/tmp/device" << "ifconfig" << false;
        QTest::newRow("route, rooted") << "/tmp/device" << "route" << false;
        QTest::newRow("mount, rooted") << "/tmp/device" << "mount" << false;
        QTest::newRow("umount, rooted") << "/tmp/device" << "umount" << false;
        QTest::newRow("date, rooted") << "/tmp/device" << "date" << false;
        // An update package's own installer changes the machine as a whole.
        QTest::newRow("update package program, rooted") << "/tmp/device" << "/tmp/device/tmp/upgradeBag" << false;
        QTest::newRow("cp, rooted") << "/tmp/device" << "cp" << true;
        QTest::newRow("sync, rooted") << "/tmp/device" << "sync" << true;
        // A root of "/" is treated like the device itself, so reboot runs there.
        QTest::newRow("reboot, root /") << "/" << "reboot" << true;
        QTest::newRow("reboot, device") << "" << "reboot" << true;
        QTest::newRow("ifconfig, device") << "" << "ifconfig" << true;
        // Without a root, the update package path is executed like any other program.
        QTest::newRow("update package program, device") << "" << "/tmp/upgradeBag" << true;
    }

    void shouldOnlyTraceMachineCommandsUnderADeviceRoot()
    {
        QFETCH(QString, root);
        QFETCH(QString, program);
        QFETCH(bool, executed);
        DevicePaths::setRoot(root);
        ExecuteRecorder runner;
        // Every row passes the same single argument; only the program and root decide the outcome.
        const CommandRunner::Result result = runner.run(program, { QStringLiteral("eth0") });
        QCOMPARE(runner.executed.size(), executed ? 1 : 0);
        // A traced command reports success; an executed one its own result.
        QCOMPARE(result.ok(), !executed);
        QCOMPARE(result.exitCode, executed ? 7 : 0);
    }

    void shouldRunARealProgramWithItsArgumentsUnsplit()
    {
        CommandRunner runner;
        const CommandRunner::Result result =
            runner.run(QStringLiteral("printf"), { QStringLiteral("%s|"), QStringLiteral("a b"), QStringLiteral("$(x)") });
        QVERIFY(result.ok());
        QCOMPARE(result.output, QByteArray("a b|$(x)|"));
        // A program that exits with a non-zero code starts but is not ok.
        QVERIFY(!runner.run(QStringLiteral("false"), {}).ok());
        // A program that cannot be found is reported as not started.
        QVERIFY(!runner.run(QStringLiteral("/nonexistent/program"), {}).started);
    }
};

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"
