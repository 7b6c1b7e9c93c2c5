/*
 * Makes folders of empty pictures and counts openings in a watched folder through a non-blocking
 * inotify descriptor. The constructor starts the watch, and count drains every queued event into a
 * running total of IN_OPEN events.
 */
#include "tests/support/FolderReads.h"

#include <QDir>
#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

bool FolderReads::makeAlbum(const QString &folder, int files)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 1; i <= files; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("IMG_%1.jpg").arg(i)));
        // An existing picture is left untouched; a new one is created empty by opening it for
        // writing.
        if (!file.exists() && !file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

FolderReads::FolderReads(const QString &folder)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd >= 0)
        m_watch = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN);
}

FolderReads::~FolderReads()
{
    if (m_fd >= 0)
        close(m_fd);
}

int FolderReads::count()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        // The descriptor is non-blocking, so an empty queue, or no descriptor at all, ends the
        // drain.
        const ssize_t length = read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            return m_count;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->mask & IN_OPEN)
                ++m_count;
            // Each event is followed by len bytes of name, so the next one starts past both.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}
