/*
 * Watches the file's folder with a non-blocking inotify descriptor and turns the queued events for
 * the one file name into writes only when count() drains them, so events wait in the kernel queue
 * between calls. A watch that cannot be set leaves the descriptor at -1, which count() reports.
 */
#include "filewritecounter.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

FileWriteCounter::FileWriteCounter(const QString &path)
    : m_name(QFile::encodeName(QFileInfo(path).fileName()))
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0
        && inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
               IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO)
            < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FileWriteCounter::~FileWriteCounter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileWriteCounter::count()
{
    if (m_fd < 0)
        return -1;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Events for other names in the folder, and folder events without a name, are skipped.
            if (event->len > 0 && qstrcmp(event->name, m_name.constData()) == 0) {
                // Opened for writing and closed unchanged (as QSettings does to see whether it may write) is
                // no write.
                if (event->mask & IN_MODIFY) {
                    m_modified = true;
                } else if ((event->mask & IN_MOVED_TO) || ((event->mask & IN_CLOSE_WRITE) && m_modified)) {
                    // A rename onto the name counts at once; a close after writing counts only
                    // after a modify. For example, modify then close-write counts 1, and a second
                    // close-write without a modify adds nothing.
                    m_modified = false;
                    ++m_count;
                }
            }
            // Each record is the fixed header followed by len bytes of padded name.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return m_count;
}
