#ifndef FILEWRITECOUNTER_H
#define FILEWRITECOUNTER_H

#include <QByteArray>
#include <QString>

// Counts the writes of one file from the moment it is made (inotify on its folder, which must exist): the file
// changed in place and closed, or another file renamed over it (a save file put in place).
class FileWriteCounter
{
public:
    explicit FileWriteCounter(const QString &path);
    ~FileWriteCounter();
    FileWriteCounter(const FileWriteCounter &) = delete;
    FileWriteCounter &operator=(const FileWriteCounter &) = delete;

    // The writes seen so far (-1 when the folder could not be watched).
    int count();

private:
    int m_fd = -1;
    QByteArray m_name;
    int m_count = 0;
    bool m_modified = false;
};

#endif // FILEWRITECOUNTER_H
