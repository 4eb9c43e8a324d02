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

struct TViewChoice {
    TViewKind Kind = TViewKind::Latest;
    qint64 First = 0;
    qint64 Last = 0;

    bool operator==(const TViewChoice &) const = default;
};

// A record number as the user reads it, with the locale's digit grouping ("1,234").
QString FormatRecordNumber(qint64 number);

// The one line that states what the plot draws, for a set whose longest file has `recordCount`
// records: "record 1,234 of 5,000", "records 1–5,000: envelope", "change from 10 to 500".
// Empty for the latest record.
QString ViewStatement(const TViewChoice &choice, qint64 recordCount);

// The index a file of `count` records draws for `index`: the last one when it has fewer.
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
