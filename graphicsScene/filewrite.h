#ifndef FILEWRITE_H
#define FILEWRITE_H

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

// Writing files so that a failure (a full disk, a file-size limit, a read-only folder) never leaves a shorter or
// empty file in place of a good one, and is always reported. Qt's own buffered writes show a short write only when
// they are flushed, and QSaveFile::commit() puts a truncated file in place all the same: these do not.
// A file replaced whole is durable when the write returns: its data is synced before it is renamed into place, and
// its folder after that, so that a power cut soon after cannot bring back the old file.
namespace FileWrite {

// Writes bytes into the open file and flushes them; false when any byte did not reach the file.
bool writeAll(QFileDevice &file, const QByteArray &bytes);

// Writes bytes into the open save file and puts it in place of the old file, then syncs its folder; on any failure
// false is returned and errorString (when given) says why: the old file stays as it was, unless only the folder
// could not be synced.
bool commit(QSaveFile &file, const QByteArray &bytes, QString *errorString = nullptr);

// Replaces the file at path by bytes through a save file and commit().
bool replace(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);

// Syncs the folder of the file at path, so that a file just renamed into place there stays after a power cut. A link
// at path is followed as a save file follows it: the folder synced is the one its file went into. False, with the
// reason in errorString (when given), when the folder cannot be synced: the file is in place, but may not stay.
bool syncFolder(const QString &path, QString *errorString = nullptr);

// Puts the whole file at from (written beside to) in place of to, durably: its data is synced before the rename and
// its folder after it. False, with the reason in errorString (when given), when any step fails.
bool placeFile(const QString &from, const QString &to, QString *errorString = nullptr);

// Appends bytes to the file at path (created when missing) whole or not at all: a short write is cut off again.
bool appendWhole(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);

} // namespace FileWrite

#endif // FILEWRITE_H
