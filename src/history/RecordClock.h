#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The times of a file's records, estimated: records carry no time, but when the user says how
// often the writer appends one, record i of n was written (n - 1 - i) intervals before the file's
// last modification.
struct TRecordClock {
    qint64 Count = 0;           // the file's records
    QDateTime Last;             // when the file was last modified: the time of its last record
    qint64 IntervalSeconds = 0; // none when 0

    bool known() const { return IntervalSeconds > 0 && Count > 0 && Last.isValid(); }
    // The estimated time of `record` (from 0); invalid when unknown.
    QDateTime timeOf(qint64 record) const;
};

// A record's time as the readout and the statement line say it: "2026-12-17 06:29", with the
// seconds when the interval is under a minute.
QString RecordTimeText(const TRecordClock &clock, qint64 record);

// The interval as the user reads it: "1 min", "30 s", "2 h", "1 min 30 s".
QString IntervalText(qint64 seconds);

// How the times are estimated, for the chart's axis: "times estimated: one record every 1 min,
// the last at 2026-12-17 18:00 (the file's last change)".
QString EstimateNote(const TRecordClock &clock);

// One tick of the time axis: the record it falls on and its label.
struct TTimeTick {
    qint64 Record = 0;
    QString Text;
};

// The ticks of the time axis at round times (whole minutes, hours, days, ... in local time),
// each on the record nearest it, about `ticks` of them and never more than 2 × `ticks`; the
// step is the smallest round one that is at least the interval and one `ticks`-th of the span.
std::vector<TTimeTick> TimeTicks(const TRecordClock &clock, int ticks);

// The estimated time of records `first` to `last` for the statement line: "estimated
// 2026-12-17 06:29", or "estimated 2026-12-16 18:00 to 2026-12-17 06:29" for two; empty when the
// times are not known.
QString SpanTimeText(const TRecordClock &clock, qint64 first, qint64 last);
