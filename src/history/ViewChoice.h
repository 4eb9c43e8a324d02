#pragma once

#include "PolarRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the plot draws of each file's records. Record numbers count from 0 here and from 1 for
// the user; every file counts from its own first record.
enum class TViewKind {
    Latest,   // the last record: the plot as it always was
    Record,   // record First
    Envelope, // per bearing the largest range of records First to Last
    Change,   // record First against record Last, gains and losses filled
};

// What an envelope takes of each bearing over its span.
enum class TEnvelopeKind {
    Largest,    // the largest range
    Percentile, // the 95th percentile of the ranges, which a few stray reports cannot move
};

// The percentile of a percentile envelope.
inline constexpr double EnvelopePercentile = 0.95;

struct TViewChoice {
    TViewKind Kind = TViewKind::Latest;
    qint64 First = 0;
    qint64 Last = 0;
    // Last (and for a record First too) is the file's last record, whatever it is: a file that
    // grows moves it on. Record N and spans A–B stay put.
    bool ToEnd = false;
    TEnvelopeKind Envelope = TEnvelopeKind::Largest;

    bool operator==(const TViewChoice &) const = default;
};

// A record number as the user reads it, with the locale's digit grouping ("1,234").
QString FormatRecordNumber(qint64 number);

// The one line that states what the plot draws, for a set whose longest file has `recordCount`
// records: "record 1,234 of 5,000", "records 1–5,000: envelope" ("records 1–5,000: 95th percentile
// envelope"), "change from 10 to 500". Empty for the latest record.
QString ViewStatement(const TViewChoice &choice, qint64 recordCount);

// The index a file of `count` records draws for `index`: the last one when it has fewer.
// `choice` moved on to the last of `recordCount` records where it follows the end (ToEnd).
TViewChoice FollowedToEnd(const TViewChoice &choice, qint64 recordCount);

inline qint64 IndexInFile(qint64 index, qint64 count) {
    return index < count ? index : count - 1;
}

// A command-line record number (from 1; negative counts back from the last, -1 being the last)
// as an index into a file of `count` records; nothing when it lies outside the file or is 0.
std::optional<qint64> RecordIndexOf(qint64 number, qint64 count);

// A span "A:B" of record numbers as RecordIndexOf takes them, A not after B when `ordered`;
// nothing when either lies outside the file or the text is not a span.
std::optional<std::pair<qint64, qint64>> RecordSpanOf(const QString &text, qint64 count,
                                                      bool ordered = true);
