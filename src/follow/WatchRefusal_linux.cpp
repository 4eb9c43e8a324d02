/*
 * Probes with a throwaway inotify instance: it opens one, tries a single IN_MODIFY watch on the
 * path, maps the errno of whichever call fails to a refusal, then closes the instance.
 */
#include "WatchRefusal.h"

#include <QFile>

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

TWatchRefusal ProbeWatchRefusal(const QString &path) {
    const int watcher = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watcher < 0)
        return errno == EMFILE ? TWatchRefusal::NoMoreWatchers : TWatchRefusal::Unknown;
    TWatchRefusal refusal = TWatchRefusal::Unknown;
    if (::inotify_add_watch(watcher, QFile::encodeName(path).constData(), IN_MODIFY) < 0) {
        if (errno == ENOSPC)
            refusal = TWatchRefusal::NoMoreWatches;
        else if (errno == EACCES || errno == EPERM)
            refusal = TWatchRefusal::NoPermission;
    }
    ::close(watcher);
    return refusal;
}
