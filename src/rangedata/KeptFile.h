#pragma once

#include <QString>
#include <QtGlobal>

// A range file kept after it was read, for reading it again by offset (the listing of the Raw
// Data page). It never stands in the way of the program that writes the file: that program may
// replace the name, delete it, or open it sharing nothing, at any time. On POSIX systems the
// open descriptor is kept, which none of that disturbs. On Windows an open handle would refuse a
// writer that shares nothing and keep a deleted or replaced name in place, so the name and the
// file's identity are kept, and each read opens the name again, for that read only, and reads
// only while the same file is still there. (KeptFile_posix.cpp, KeptFile_win.cpp.)
class TKeptFile {
public:
    TKeptFile() = default;
    // Takes the open file `file` (see OpenRangeFile), opened by the name `name`.
    TKeptFile(int file, const QString &name);
    ~TKeptFile();
    TKeptFile(TKeptFile &&other) noexcept;
    TKeptFile &operator=(TKeptFile &&other) noexcept;
    TKeptFile(const TKeptFile &) = delete;
    TKeptFile &operator=(const TKeptFile &) = delete;

    bool isKept() const { return FKept; }

    // Done with reading the file through the descriptor given: from here it is read by
    // readAt() only (on Windows the descriptor is closed now).
    void settle();

    // As ReadAt; -1 when the file cannot be read now, or another file has taken its name.
    qint64 readAt(void *buffer, qint64 bytes, qint64 offset) const;

private:
    void close();

    int FFile = -1;
    bool FKept = false;
    QString FName;
    // On Windows, the file's identity: its volume and index there (unused elsewhere).
    [[maybe_unused]] quint64 FVolume = 0;
    [[maybe_unused]] quint64 FIndex = 0;
};
