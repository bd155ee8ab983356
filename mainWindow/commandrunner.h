#ifndef COMMANDRUNNER_H
#define COMMANDRUNNER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs operating-system commands: a program and its arguments, never a shell line, synchronously.
// Everything that runs a command goes through instance(); tests install a fake with setInstance().
class CommandRunner
{
public:
    struct Result {
        bool started = false;   // false when the program could not be started or timed out
        int exitCode = -1;
        QByteArray output;      // standard output and standard error, merged
        bool ok() const { return started && exitCode == 0; }
    };

    virtual ~CommandRunner() = default;

    virtual Result run(const QString &program, const QStringList &arguments, int timeoutMs = 60000);

    static CommandRunner *instance();
    // Replaces the runner (not owned); nullptr restores the real one.
    static void setInstance(CommandRunner *runner);
};

#endif // COMMANDRUNNER_H
