/*
 * Runs one program through QProcess and returns its merged output. Each of the two waits gets the
 * full timeout. instance() returns the installed runner when one is set, else one static real
 * runner.
 */
#include "commandrunner.h"

#include <QProcess>

namespace {
CommandRunner *&installedRunner()
{
    static CommandRunner *runner = nullptr;
    return runner;
}
} // namespace

CommandRunner::Result CommandRunner::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A failed start returns the default result: not started, exit code -1, no output.
    if (!process.waitForStarted(timeoutMs))
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        // The process is killed and given one more second, so it is not left running after the
        // return.
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    // A crash counts as not started, so ok() is false whatever the exit code reads.
    result.started = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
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
