#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The benchmark's input: range files of generated records in a temporary folder, removed with
// this object. The medium and large files are receiver-like (jitter, drift, shadows, strays,
// empty bearings, outages: see TReceiverLikeRecords); the smooth ones, outlines that turn a
// little from record to record, are a second row. The folder also holds the isolated settings and
// home of the benchmark.
class TBenchFiles {
public:
    static constexpr int OneRecordFileCount = 8;
    static constexpr qsizetype MediumRecords = 10000;
    static constexpr qsizetype LargeRecords = 100000;

    TBenchFiles();

    bool isValid() const { return FDir.isValid(); }
    QString folder() const { return FDir.path(); }

    // Writes every file, flushed to disk so that no write-back runs during the measurements.
    // False, with a message on stderr, when a file cannot be written.
    bool create();

    QStringList oneRecordFiles() const { return FOneRecordFiles; }
    QString mediumFile() const { return FMediumFile; }
    QString largeFile() const { return FLargeFile; }
    QString smoothMediumFile() const { return FSmoothMediumFile; }
    QString smoothLargeFile() const { return FSmoothLargeFile; }

private:
    QTemporaryDir FDir;
    QStringList FOneRecordFiles;
    QString FMediumFile;
    QString FLargeFile;
    QString FSmoothMediumFile;
    QString FSmoothLargeFile;
};

// Writes `records` generated records to `path`, a block at a time; every record differs, the way
// the coverage outline turns over a day. `shape` varies the outline between files.
bool WriteSampleFile(const QString &path, qsizetype records, int shape);

// Makes `path` a sparse file of `records` records: all zero (holes, no disk) but the last, which
// is a generated one.
bool WriteSparseSampleFile(const QString &path, qint64 records, int shape);
