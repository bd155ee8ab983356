#ifndef MYLOG_H
#define MYLOG_H

#include <QObject>

// Record types of the operation log, as bits of MyLog::logTypeMask.
enum LogType {
    ParameterModify = 1,
    ExternalMsg = 2,
    UserAccess = 4,
    PrintTimes = 8,
    SystemMsg = 16,
};

// Logging wanted ("LogInfo"/"needLog"). Every writer tests it before it calls MyLog::writeLog.
extern bool needLog;

// The operation log "Spray/log.txt": UTF-8 lines ending in CR LF, only ever appended to or emptied. The file is
// opened and closed for every record, so each line reaches the disk at once. All operations are static and
// belong to the GUI thread.
class MyLog : public QObject
{
    Q_OBJECT

public:
    explicit MyLog(QObject *parent = nullptr);

    // Start-up: reads "LogInfo"/"needLog", makes sure the file exists and opens the log when logging is wanted.
    static void initLog();
    // Appends one record line when the log is open and type's bit is in the mask. The line reaches the file whole
    // or not at all; false when it was due and could not be written.
    static bool writeLog(const QString &msg, int type);
    // "[yyyy-MM-dd hh:mm:ss]:" + msg + CR LF at the current local time.
    static QString formatLine(const QString &msg);
    // Opens the log on path (writes the start block, loads "LogInfo"/"logLevel"); nothing when already open.
    static void startLog(const QString &path);
    // Writes the finish block, closes the log and stores the mask in "LogInfo"/"logLevel".
    static void finishLog();
    // Empties the file of the open log.
    static void clearLog();
    static void setNeedLog(bool need);
    // The log file while the log is open, otherwise an empty string.
    static QString logFilePath();
    static void addLogType(int type);
    static void removeLogType(int type);
    static void clearLogType();

    static QString logPath;
    static bool logActive;
    static int logTypeMask;

private:
    static bool appendBlock(const QString &path, const QString &words);
};

#endif // MYLOG_H
