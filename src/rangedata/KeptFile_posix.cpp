#include "KeptFile.h"

#include "FileAccess.h"

#include <utility>

TKeptFile::TKeptFile(int file, const QString &name)
    : FFile(file)
    , FKept(file >= 0)
    , FName(name) {}

TKeptFile::~TKeptFile() {
    close();
}

TKeptFile::TKeptFile(TKeptFile &&other) noexcept
    : FFile(std::exchange(other.FFile, -1))
    , FKept(std::exchange(other.FKept, false))
    , FName(std::move(other.FName)) {}

TKeptFile &TKeptFile::operator=(TKeptFile &&other) noexcept {
    if (this != &other) {
        close();
        FFile = std::exchange(other.FFile, -1);
        FKept = std::exchange(other.FKept, false);
        FName = std::move(other.FName);
    }
    return *this;
}

void TKeptFile::close() {
    CloseRangeFile(FFile);
    FFile = -1;
    FKept = false;
}

void TKeptFile::settle() {
    // The descriptor stands in nobody's way here: a name replaced or deleted leaves it reading
    // the file that was read.
}

qint64 TKeptFile::readAt(void *buffer, qint64 bytes, qint64 offset) const {
    return FFile < 0 ? -1 : ReadAt(FFile, buffer, bytes, offset);
}
