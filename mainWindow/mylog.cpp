/*
 * Keeps the operation log. initLog reads whether logging is wanted and opens the log. startLog and
 * finishLog mark a session with timestamped blocks and load or store the type mask. writeLog
 * appends one stamped line for each record whose type bit is in the mask. Every write goes through
 * appendText, which hands the whole UTF-8 record to FileWrite::appendWhole and warns when it
 * fails. The path, the active flag and the mask are static and shared by every caller.
 */
#include "mylog.h"

#include "filewrite.h"
#include "settingsstore.h"
#include "shelltrace.h"
#include "systemclock.h"

#include <QFile>
#include <QLocale>
#include <QSettings>

// This stays off until initLog reads the stored choice. setNeedLog changes it and stores it.
bool needLog = false;

QString MyLog::logPath = QStringLiteral("Spray/log.txt");
bool MyLog::logActive = false;
// Only system messages pass until startLog loads a stored "logLevel".
int MyLog::logTypeMask = SystemMsg;

namespace {

const char lineEnd[] = "\r\n";

// Always ASCII digits: QDateTime::toString writes those of the system locale (Arabic-Indic ones under Arabic).
QString timeStamp()
{
    return QLocale::c().toString(SystemClock::now(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Text is written as UTF-8 bytes with explicit CR LF, the same on every platform, and whole or not at all: a record
// torn by a full disk is cut off again.
bool appendText(const QString &path, const QString &text)
{
    QString error;
    if (FileWrite::appendWhole(path, text.toUtf8(), &error))
        return true;
    qCWarning(lcShell) << "the operation log could not be written:" << error;
    return false;
}

} // namespace

MyLog::MyLog(QObject *parent)
    : QObject(parent)
{
}

void MyLog::initLog()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("LogInfo"));
    if (settings.contains(QStringLiteral("needLog")))
        needLog = settings.value(QStringLiteral("needLog")).toBool();
    settings.endGroup();

    // Opening for append creates an empty file when none exists and leaves an existing file as it
    // was.
    QFile file(logPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.close();

    if (needLog)
        startLog(logPath);
}

bool MyLog::writeLog(const QString &msg, int type)
{
    // A record that is not due counts as success, so false means only that a due record failed to
    // be written.
    if (!logActive || logPath.isEmpty() || !(type & logTypeMask))
        return true;
    return appendText(logPath, formatLine(msg));
}

QString MyLog::formatLine(const QString &msg)
{
    // The stamp is followed directly by "]:" and then msg, with no blank in between.
    return QLatin1Char('[') + timeStamp() + QStringLiteral("]:") + msg + QLatin1String(lineEnd);
}

bool MyLog::appendBlock(const QString &path, const QString &words)
{
    // The block stands apart from the records: a blank line comes before it and after it. Since
    // the callers' words already end in a space, two spaces come before the time.
    return appendText(path,
        QLatin1String(lineEnd) + QStringLiteral("*** ") + words + QLatin1Char(' ') + timeStamp()
            + QStringLiteral(" ***") + QLatin1String(lineEnd) + QLatin1String(lineEnd));
}

void MyLog::startLog(const QString &path)
{
    if (path.isEmpty() || logActive)
        return;
    // When the start block cannot be written, the log stays closed and the stored mask is not
    // loaded.
    if (!appendBlock(path, tr("Log Started. ")))
        return;
    QSettings settings;
    settings.beginGroup(QStringLiteral("LogInfo"));
    if (settings.contains(QStringLiteral("logLevel")))
        logTypeMask = settings.value(QStringLiteral("logLevel")).toInt();
    settings.endGroup();
    logActive = true;
    logPath = path;
}

void MyLog::finishLog()
{
    if (!logActive || logPath.isEmpty())
        return;
    // When the finish block cannot be written, the log stays open and the mask is not stored.
    if (!appendBlock(logPath, tr("Log Finished. ")))
        return;
    logActive = false;
    QSettings settings;
    SettingsStore::setValue(settings, QStringLiteral("LogInfo/logLevel"), logTypeMask);
    SettingsStore::commit(settings);
}

void MyLog::clearLog()
{
    if (!logActive || logPath.isEmpty())
        return;
    QFile file(logPath);
    // Truncating keeps the file and its path, and the log stays open, so the next record starts
    // the emptied file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
}

void MyLog::setNeedLog(bool need)
{
    needLog = need;
    QSettings settings;
    SettingsStore::setValue(settings, QStringLiteral("LogInfo/needLog"), need);
    SettingsStore::commit(settings);
}

QString MyLog::logFilePath()
{
    return logActive ? logPath : QString();
}

void MyLog::addLogType(int type)
{
    // Types combine bit by bit. For example, adding UserAccess (4) to the default SystemMsg (16)
    // gives a mask of 20.
    logTypeMask |= type;
}

void MyLog::removeLogType(int type)
{
    // Clears only the given bits. Removing 4 from 20 leaves 16.
    logTypeMask &= ~type;
}

void MyLog::clearLogType()
{
    logTypeMask = 0;
}
