/*
 * Reads a whole file through plain read() calls as a baseline and returns the number of bytes
 * read, or -1 if the open or any read fails.
 */
#include "PlainRead.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

qint64 PlainReadLoop(const QString &path, char *buffer, qint64 bufferBytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size_t(bufferBytes));
        // An interrupted read is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                total = -1;
            break;
        }
        total += got;
    }
    ::close(fd);
    return total;
}
