#ifndef COMMANDRUNNER_H
#define COMMANDRUNNER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs operating-system commands: a program and its arguments, never a shell line, synchronously.
// Everything that runs a command goes through instance(); tests install a fake with setInstance().
//
// While a device root is set (DevicePaths, as on a desktop run or in a test), the real runner only traces the
// commands that change the machine itself (network, clock, mounts, reboot, raw writes, an update package's installer)
// and reports them done: their paths are mapped below the root, but the machine they act on is not.
class CommandRunner
{
public:
    struct Result {
        bool started = false;   // false when the program could not be started, crashed or timed out
        int exitCode = -1;
        QByteArray output;      // standard output and standard error, merged
        bool ok() const { return started && exitCode == 0; }
    };

    virtual ~CommandRunner() = default;

    // timeoutMs -1 waits for the program however long it takes.
    virtual Result run(const QString &program, const QStringList &arguments, int timeoutMs = 60000);

    // Whether running program changes the machine rather than files (ifconfig, route, date, mount, reboot, an update
    // package's installer ...).
    static bool changesSystem(const QString &program);

    static CommandRunner *instance();
    // Replaces the runner (not owned); nullptr restores the real one.
    static void setInstance(CommandRunner *runner);

protected:
    // Starts the process and waits for it; run() calls it for every command it does not only trace.
    virtual Result execute(const QString &program, const QStringList &arguments, int timeoutMs);
};

#endif // COMMANDRUNNER_H
