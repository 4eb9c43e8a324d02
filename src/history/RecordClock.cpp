/*
 * Turns a TRecordClock's estimate into times, text and axis ticks. timeOf counts whole intervals
 * back from the file's last change, and RecordTimeText, EstimateNote and SpanTimeText format those
 * times. TimeTicks picks the smallest round step from Steps that covers the wanted spacing, aligns
 * it to local time through LocalSeconds, and puts each round time on its nearest record. Each
 * function taking a clock returns an empty or invalid result when the clock is not known.
 */
#include "RecordClock.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 Minute = 60;
constexpr qint64 Hour = 60 * Minute;
constexpr qint64 Day = 24 * Hour;
// Round steps of the time axis, in seconds; past them a whole number of years of 365 days.
constexpr qint64 Steps[] = {1,           2,           5,          10,         15,
                            30,          Minute,      2 * Minute, 5 * Minute, 10 * Minute,
                            15 * Minute, 30 * Minute, Hour,       2 * Hour,   3 * Hour,
                            6 * Hour,    12 * Hour,   Day,        2 * Day,    7 * Day,
                            14 * Day,    30 * Day,    91 * Day,   182 * Day,  365 * Day};

// Seconds of `time` counted in its local time, so that round steps fall on local midnights.
qint64 LocalSeconds(const QDateTime &time) {
    // Adding the UTC offset makes a multiple of a day fall on local midnight; at UTC+2, for
    // example, 7200 seconds are added before dividing by the step.
    return time.toSecsSinceEpoch() + time.offsetFromUtc();
}

// Shows seconds below a one-minute step, the clock time below a day, month and day below 30 days,
// and year and month beyond that.
QString LabelFormat(qint64 step) {
    if (step < Minute)
        return QStringLiteral("HH:mm:ss");
    if (step < Day)
        return QStringLiteral("HH:mm");
    if (step < 30 * Day)
        return QStringLiteral("MM-dd");
    return QStringLiteral("yyyy-MM");
}

} // namespace

QDateTime TRecordClock::timeOf(qint64 record) const {
    if (!known())
        return {};
    // Counts the records after this one, so the last record (Count - 1) gives 0 and is Last
    // itself. The guard below keeps back × interval × 1000 within qint64, since addSecs works in
    // milliseconds.
    const qint64 back = Count - 1 - record;
    // Far enough back to leave the dates a QDateTime holds is no time at all.
    if (back > std::numeric_limits<qint64>::max() / 1000 / IntervalSeconds)
        return {};
    return Last.addSecs(-back * IntervalSeconds);
}

QString RecordTimeText(const TRecordClock &clock, qint64 record) {
    const QDateTime time = clock.timeOf(record);
    if (!time.isValid())
        return {};
    return time.toString(clock.IntervalSeconds < Minute ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                        : QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Splits greedily from days down to seconds and skips units that come out zero: 90 gives "1 min 30
// s" and 7200 gives "2 h". A value of 0 or below matches no unit and gives "0 s".
QString IntervalText(qint64 seconds) {
    QStringList parts;
    for (const auto &[size, unit] : {std::pair{Day, "d"}, std::pair{Hour, "h"},
                                     std::pair{Minute, "min"}, std::pair{qint64(1), "s"}}) {
        if (seconds >= size) {
            parts.append(QStringLiteral("%1 %2").arg(seconds / size).arg(QLatin1StringView(unit)));
            seconds %= size;
        }
    }
    return parts.isEmpty() ? QStringLiteral("0 s") : parts.join(QLatin1Char(' '));
}

QString EstimateNote(const TRecordClock &clock) {
    if (!clock.known())
        return {};
    return QStringLiteral("times estimated: one record every %1, the last at %2 (the file's "
                          "last change)")
        .arg(IntervalText(clock.IntervalSeconds), RecordTimeText(clock, clock.Count - 1));
}

std::vector<TTimeTick> TimeTicks(const TRecordClock &clock, int ticks) {
    std::vector<TTimeTick> found;
    if (!clock.known() || !clock.timeOf(0).isValid())
        return found;
    ticks = std::max(1, ticks);
    const double span = double(clock.Count - 1) * double(clock.IntervalSeconds);
    // Example: 1441 records one minute apart with 6 ticks give a span of 86400 s and a wanted step
    // of 14400 s. The first step in Steps at or above that is 6 h.
    const double wanted = std::max(double(clock.IntervalSeconds), span / ticks);
    qint64 step = 0;
    for (const qint64 candidate : Steps) {
        if (double(candidate) >= wanted) {
            step = candidate;
            break;
        }
    }
    if (step == 0) // whole years
        step = qint64(std::ceil(wanted / double(365 * Day))) * 365 * Day;
    const QDateTime first = clock.timeOf(0);
    const qint64 start = LocalSeconds(first);
    const qint64 end = start + qint64(span);
    const QString format = LabelFormat(step);
    // The first multiple of the step at or after the start.
    const qint64 below = start / step * step - (start % step < 0 ? step : 0);
    qint64 at = below == start ? start : below + step;
    for (; at <= end && int(found.size()) < 2 * ticks; at += step) {
        const qint64 record =
            qint64(std::llround(double(at - start) / double(clock.IntervalSeconds)));
        if (record < 0 || record >= clock.Count ||
            (!found.empty() && found.back().Record == record))
            continue;
        // Labelled with the round time, which the record's own lies within half an interval of.
        found.push_back({record, first.addSecs(at - start).toString(format)});
    }
    return found;
}

QString SpanTimeText(const TRecordClock &clock, qint64 first, qint64 last) {
    // Clamps both ends to the last record, so a span reaching past the end is labelled with the
    // last record's time.
    const QString from = RecordTimeText(clock, std::min(first, clock.Count - 1));
    const QString to = RecordTimeText(clock, std::min(last, clock.Count - 1));
    if (from.isEmpty() || to.isEmpty())
        return {};
    return from == to ? QStringLiteral("estimated ") + from
                      : QStringLiteral("estimated %1 to %2").arg(from, to);
}
