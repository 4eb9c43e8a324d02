/*
 * Keeps one file in a private temporary folder and rewrites it with each fuzz input through plain
 * POSIX calls, so the code under test reads the bytes from disk.
 */
#include "FuzzInputFile.h"

#include "FuzzCheck.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

TFuzzInputFile::TFuzzInputFile()
    : FDir(QDir::tempPath() + QStringLiteral("/vireon-fuzz-XXXXXX")) {
    FuzzCheck(FDir.isValid(), "cannot create a temporary folder");
    FName = FDir.filePath(QStringLiteral("polardata.bin"));
    FEncodedName = QFile::encodeName(FName);
}

const QString &TFuzzInputFile::write(const std::uint8_t *data, std::size_t size) {
    // O_TRUNC drops the earlier input's bytes, so a shorter input never keeps the tail of a longer
    // one.
    const int fd = ::open(FEncodedName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FuzzCheck(fd >= 0, "cannot write the input file");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure too, so the loop cannot spin without progress.
        FuzzCheck(wrote > 0, "cannot write the input file");
        done += std::size_t(wrote);
    }
    ::close(fd);
    return FName;
}
