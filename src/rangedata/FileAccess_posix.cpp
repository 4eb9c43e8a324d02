/*
 * Implements range-file access on POSIX: a name is checked with stat, opened without blocking,
 * judged by fstat on the open descriptor, and read by offset with pread, so no shared file
 * position is used. Errors are errno values, which FileErrorMessage turns into text.
 */
#include "FileAccess.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TNameCheck CheckRangeFileName(const QString &name) {
    const QByteArray path = QFile::encodeName(name);
    if (path.isEmpty())
        return {TNameState::Missing, 0};
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        const int error = errno;
        // ENOTDIR covers a path through a regular file, such as "a.bin/x", which counts as
        // missing.
        if (error == ENOENT || error == ENOTDIR)
            return {TNameState::Missing, 0};
        return {TNameState::Failed, error};
    }
    return {S_ISREG(info.st_mode) ? TNameState::Regular : TNameState::NotAFile, 0};
}

TOpenedFile OpenRangeFile(const QString &name) {
    TOpenedFile opened;
    // O_NONBLOCK: should the name have become a FIFO since the check, the open must not wait for
    // a writer. It has no effect on reading a regular file.
    opened.File =
        ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (opened.File < 0) {
        opened.Error = errno;
        return opened;
    }
    struct stat info {};
    // The type and size come from the opened descriptor, so a name replaced after the check is
    // judged by what was opened.
    if (::fstat(opened.File, &info) != 0) {
        opened.Error = errno;
        ::close(opened.File);
        opened.File = -1;
        return opened;
    }
    opened.Regular = S_ISREG(info.st_mode);
    opened.Size = qint64(info.st_size);
    return opened;
}

void AdviseSequentialRead(int file) {
    ::posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
}

void CloseRangeFile(int file) {
    if (file >= 0)
        ::close(file);
}

qint64 ReadAt(int file, void *buffer, qint64 bytes, qint64 offset, int *error) {
    qint64 done = 0;
    while (done < bytes) {
        const ssize_t got =
            ::pread(file, static_cast<char *>(buffer) + done, size_t(bytes - done), offset + done);
        if (got < 0) {
            // An interrupted pread is retried with the same offset.
            if (errno == EINTR)
                continue;
            // Bytes already read are returned rather than lost to a later failure.
            if (done > 0)
                return done;
            if (error)
                *error = errno;
            return -1;
        }
        // Zero means end of file: asking for 100 bytes at offset 50 of a 120-byte file returns 70.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

QString FileErrorMessage(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("File access denied");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("File not found");
    default:
        return QStringLiteral("I/O error %1").arg(error);
    }
}
