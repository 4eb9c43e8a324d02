#pragma once

#include "PolarRecord.h"

#include <QString>

#include <cstdint>

// Records as a receiver writes them, for the benchmark, the tests and the sample generator: a
// coverage outline that breathes over a day, per-bearing jitter of a few per cent from record to
// record, two shadowed sectors, empty bearings (0) and now and then a NaN, stray long reports,
// and outages (whole records of zeros for a while). The same seed gives the same records on
// every platform.
struct TReceiverLikeOptions {
    std::uint64_t Seed = 1;
    qint64 RecordsPerDay = 1440; // one a minute
    double Base = 150.0;         // the outline's mean range
    double Jitter = 0.03;        // relative, one standard deviation
    double EmptyShare = 0.02;    // of the bearings, per record
    double StrayShare = 0.005;   // of the bearings, per record
    double OutageShare = 0.01;   // of the records
};

class TReceiverLikeRecords {
public:
    explicit TReceiverLikeRecords(const TReceiverLikeOptions &options = {});

    // The next record of the file, from the first.
    TFileRecord next();

private:
    double uniform(); // in [0, 1)
    double normal();  // mean 0, standard deviation 1

    TReceiverLikeOptions FOptions;
    std::uint64_t FState;
    qint64 FIndex = 0;
    qint64 FOutageLeft = 0;
    double FLobes[BearingCount]; // the site's outline, fixed per seed
};

// Writes `records` such records to `path`, a block at a time, replacing the file; false on
// failure.
bool WriteReceiverLikeFile(const QString &path, qint64 records,
                           const TReceiverLikeOptions &options = {});
