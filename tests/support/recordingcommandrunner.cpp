/*
 * Takes over the global CommandRunner instance for its lifetime and answers run() from three
 * tables: programs that do not start, per-program queues of exit codes used first-in first-out,
 * and fixed exit codes. Each call is recorded and given to onRun before the answer, even for a
 * program that does not start.
 */
#include "recordingcommandrunner.h"

#include <QFile>

RecordingCommandRunner::RecordingCommandRunner()
{
    CommandRunner::setInstance(this);
}

RecordingCommandRunner::~RecordingCommandRunner()
{
    // Clears the instance only if no other runner has replaced this one since.
    if (CommandRunner::instance() == this)
        CommandRunner::setInstance(nullptr);
}

CommandRunner::Result RecordingCommandRunner::run(const QString &program, const QStringList &arguments,
                                                  int timeoutMs)
{
    const Call call { program, arguments, timeoutMs };
    calls << call;
    if (onRun)
        onRun(call);
    Result result;
    if (m_notStarted.contains(program))
        return result;
    result.started = true;
    QList<int> &queued = m_queued[program];
    // For example, queueExitCodes("rm", {1, 2}) with setExitCode("rm", 3) gives 1, 2, then 3 on
    // every later run; with neither set, 0.
    result.exitCode = queued.isEmpty() ? m_exitCodes.value(program, 0) : queued.takeFirst();
    return result;
}

void RecordingCommandRunner::letRmRemove()
{
    onRun = [](const Call &call) {
        if (call.program == QLatin1String("rm"))
            QFile::remove(call.arguments.value(0));
    };
}

void RecordingCommandRunner::setExitCode(const QString &program, int exitCode)
{
    m_exitCodes[program] = exitCode;
}

void RecordingCommandRunner::setNotStarted(const QString &program)
{
    m_notStarted << program;
}

void RecordingCommandRunner::queueExitCodes(const QString &program, const QList<int> &exitCodes)
{
    m_queued[program] << exitCodes;
}

QList<QStringList> RecordingCommandRunner::lines() const
{
    QList<QStringList> result;
    for (const Call &call : calls)
        result << call.line();
    return result;
}
