#ifndef RECORDINGCOMMANDRUNNER_H
#define RECORDINGCOMMANDRUNNER_H

#include "commandrunner.h"

#include <QHash>
#include <functional>
#include <QList>
#include <QStringList>

// A command runner that runs nothing: it records every command and answers with scripted results. Installed in
// its constructor (CommandRunner::setInstance) and removed in its destructor, so create it before anything runs.
class RecordingCommandRunner : public CommandRunner
{
public:
    struct Call {
        QString program;
        QStringList arguments;
        int timeoutMs = 0;
        QStringList line() const { return QStringList(program) + arguments; }
    };

    RecordingCommandRunner();
    ~RecordingCommandRunner() override;

    Result run(const QString &program, const QStringList &arguments, int timeoutMs = 60000) override;

    // Every later run of program exits with exitCode (0 unless set).
    void setExitCode(const QString &program, int exitCode);
    // Every later run of program fails to start.
    void setNotStarted(const QString &program);
    // The next runs of program exit with these codes in turn, before falling back to setExitCode's.
    void queueExitCodes(const QString &program, const QList<int> &exitCodes);
    // Called for each command before it is answered (to look at or change files as the program would).
    std::function<void(const Call &)> onRun;
    // From now on rm removes the file it is given, as the real one does (through onRun).
    void letRmRemove();

    QList<Call> calls;
    // Every call as one list: program then arguments.
    QList<QStringList> lines() const;
    void clear() { calls.clear(); }

private:
    QHash<QString, int> m_exitCodes;
    QHash<QString, QList<int>> m_queued;
    QStringList m_notStarted;
};

#endif // RECORDINGCOMMANDRUNNER_H
