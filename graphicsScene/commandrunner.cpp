/*
 * Runs external programs through one replaceable runner. instance() returns an installed fake if
 * there is one, or else a function-local real runner. run() either only traces a machine-changing
 * command under a device root or hands it to execute(), which drives a QProcess synchronously.
 */
#include "commandrunner.h"

#include "devicepaths.h"
#include "scenetrace.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>

namespace {
CommandRunner *&installedRunner()
{
    // Held as a function-local static, so it is null before any setInstance call, whatever order
    // static initialisation runs in.
    static CommandRunner *runner = nullptr;
    return runner;
}

// The real machine is only touched when no device root is set.
bool isRooted()
{
    const QString root = DevicePaths::root();
    // A root of "/" counts as the real machine.
    return !root.isEmpty() && root != QLatin1String("/");
}
} // namespace

CommandRunner::Result CommandRunner::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    if (isRooted() && changesSystem(program)) {
        qCInfo(lcCommands).noquote() << "not run under a device root:" << program << arguments.join(QLatin1Char(' '));
        Result traced;
        traced.started = true;
        // The result is a clean exit with empty output, so callers treat the traced command as
        // successful.
        traced.exitCode = 0;
        return traced;
    }
    return execute(program, arguments, timeoutMs);
}

CommandRunner::Result CommandRunner::execute(const QString &program, const QStringList &arguments, int timeoutMs)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Starting is bounded to 30 s even when timeoutMs is -1. On failure the default Result comes
    // back, with started false and exit code -1.
    if (!process.waitForStarted(timeoutMs < 0 ? 30000 : timeoutMs))
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        // A timed-out program is killed and reaped for up to one second, and started stays false.
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.started = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

bool CommandRunner::changesSystem(const QString &program)
{
    static const QSet<QString> programs {
        QStringLiteral("ifconfig"), QStringLiteral("route"), QStringLiteral("ip"),
        QStringLiteral("date"), QStringLiteral("hwclock"),
        QStringLiteral("mount"), QStringLiteral("umount"),
        QStringLiteral("reboot"), QStringLiteral("poweroff"), QStringLiteral("shutdown"), QStringLiteral("halt"),
        QStringLiteral("dd"),
        // An update package's installer, which may do any of these.
        QStringLiteral("upgradeBag"),
    };
    // Matching uses the file name only, so "/sbin/reboot" and "reboot" both count.
    return programs.contains(QFileInfo(program).fileName());
}

CommandRunner *CommandRunner::instance()
{
    static CommandRunner real;
    return installedRunner() ? installedRunner() : &real;
}

void CommandRunner::setInstance(CommandRunner *runner)
{
    installedRunner() = runner;
}
