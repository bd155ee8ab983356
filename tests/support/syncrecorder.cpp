/*
 * Defines global fsync, rename and linkat that the test program uses in place of the C library's.
 * While a SyncRecorder exists they note events under a mutex, and then they do the real work
 * through system calls or renameat. The state is process-wide: two atomics switch recording and
 * failing folder syncs, and one list of events, emptied by the constructor, is shared by every
 * instance. fsync names descriptors through /proc/self/fd, and rename and linkat name their target
 * with its folder resolved, so folderSyncedOnceInPlace can match both through resolvedPath.
 */
#include "syncrecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<bool> recording { false };
std::atomic<bool> failingFolders { false };

std::mutex &eventsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string> &events()
{
    static std::vector<std::string> noted;
    return noted;
}

void note(const std::string &event)
{
    const std::lock_guard<std::mutex> lock(eventsMutex());
    events().push_back(event);
}

// The path with its folder resolved; empty when the folder is not there.
std::string resolved(const char *path)
{
    const std::string whole(path);
    const std::size_t slash = whole.rfind('/');
    // The folder keeps its trailing slash ("a/b" gives "a/"); a bare name takes ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : whole.substr(0, slash + 1);
    char real[PATH_MAX];
    if (!realpath(folder.c_str(), real))
        return std::string();
    // For example, "sub/../x" run from /t gives "/t/x", because only the folder is resolved and
    // the last name is kept as given.
    return std::string(real) + '/' + (slash == std::string::npos ? whole : whole.substr(slash + 1));
}

QString resolvedPath(const QString &path)
{
    const QFileInfo file(path);
    // canonicalPath is empty when the folder does not exist, matching resolved().
    return QDir(file.absolutePath()).canonicalPath() + QLatin1Char('/') + file.fileName();
}

} // namespace

extern "C" int fsync(int fd)
{
    struct stat status
    {
    };
    if (recording && fstat(fd, &status) == 0) {
        const bool folder = S_ISDIR(status.st_mode);
        // The failure comes before any note, so a failed folder sync leaves no "synced" event.
        if (folder && failingFolders) {
            errno = EIO;
            return -1;
        }
        char path[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        // readlink does not add a terminator; length bounds the string instead.
        const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
        if (length > 0)
            note((folder ? "synced " : "synced file ") + std::string(path, std::size_t(length)));
    }
    // Calls the system call directly; calling fsync here would reach this function again.
    return int(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    // renameat does the work, so this rename is not entered again.
    const int result = renameat(AT_FDCWD, from, AT_FDCWD, to);
    if (result == 0 && recording)
        note("placed " + resolved(to));
    return result;
}

extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    const int result = int(syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
    // A relative target under another folder descriptor cannot be resolved from the working
    // directory, so it is not noted.
    if (result == 0 && recording && (toFolder == AT_FDCWD || to[0] == '/'))
        note("placed " + resolved(to));
    return result;
}

SyncRecorder::SyncRecorder()
{
    {
        const std::lock_guard<std::mutex> lock(eventsMutex());
        ::events().clear();
    }
    // Events are cleared and failing is reset before recording starts.
    failingFolders = false;
    recording = true;
}

SyncRecorder::~SyncRecorder()
{
    recording = false;
    failingFolders = false;
}

void SyncRecorder::failFolderSyncs()
{
    failingFolders = true;
}

bool SyncRecorder::folderSyncedOnceInPlace(const QString &path) const
{
    const QString file = resolvedPath(path);
    const QStringList noted = events();
    // Only a folder sync after the latest placement counts: placed, synced, placed gives false.
    const int placed = noted.lastIndexOf(QStringLiteral("placed ") + file);
    return placed >= 0 && noted.indexOf(QStringLiteral("synced ") + QFileInfo(file).absolutePath(), placed + 1) >= 0;
}

QStringList SyncRecorder::events() const
{
    const std::lock_guard<std::mutex> lock(eventsMutex());
    QStringList noted;
    for (const std::string &event : ::events())
        noted << QFile::decodeName(QByteArray::fromStdString(event));
    return noted;
}
