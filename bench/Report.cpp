/*
 * Prints the benchmark's table on standard output, padding each row's columns to fixed widths, and
 * keeps a file-wide count of rows whose verdict was Missed, which MissedCount reads back. The
 * Format functions only build the strings the rows show and print nothing. Headings carry the load
 * average when the system reports one.
 */
#include "Report.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Padding never truncates, so longer text pushes the rest of the row to the right.
constexpr int FigureWidth = 52;
constexpr int MeasuredWidth = 66;
constexpr int TargetWidth = 22;
constexpr double Mega = 1e6;
constexpr double Giga = 1e9;
constexpr double Milli = 1e-3;
constexpr double Micro = 1e-6;

// Raised only by PrintRow.
int Missed = 0;

QString Padded(const QString &text, int width) {
    return text.leftJustified(width, u' ');
}

} // namespace

void PrintHeading(const QString &title) {
    // Other programs on the machine slow the wall-clock figures; the load says how much.
    double load[1] = {0.0};
    // getloadavg returns how many samples it filled; anything but 1 leaves the title without a
    // load figure.
    const QString line = ::getloadavg(load, 1) == 1
                             ? title + QStringLiteral("  [load average %1]").arg(load[0], 0, 'f', 1)
                             : title;
    // The rule under the heading is as many dashes as the heading has characters.
    std::printf("\n%s\n%s\n", qPrintable(line), qPrintable(QString(line.size(), u'-')));
}

void PrintRow(const QString &figure, const QString &measured, const QString &target,
              TVerdict verdict) {
    if (verdict == TVerdict::Missed)
        ++Missed;
    const QString mark = verdict == TVerdict::Met      ? QStringLiteral("met")
                         : verdict == TVerdict::Missed ? QStringLiteral("MISSED")
                                                       : QString();
    std::printf("%s %s %s %s\n", qPrintable(Padded(figure, FigureWidth)),
                qPrintable(Padded(measured, MeasuredWidth)),
                qPrintable(Padded(target, TargetWidth)), qPrintable(mark));
    // Flushed after each row so rows appear as they are measured even when output goes to a pipe
    // or file.
    std::fflush(stdout);
}

void PrintNote(const QString &text) {
    std::printf("  %s\n", qPrintable(text));
    std::fflush(stdout);
}

// 0.0753 s is below 0.1 and at least 0.01, so one decimal: "75.3 ms"; 0.123 s gives "123 ms";
// 0.0042 s gives "4.20 ms"; 0.000412 s gives "412.0 µs".
QString FormatSeconds(double seconds) {
    if (seconds >= 1.0)
        return QStringLiteral("%1 s").arg(seconds, 0, 'f', 2);
    constexpr double Centi = 1e-2;
    constexpr double Deci = 1e-1;
    if (seconds >= Milli)
        return QStringLiteral("%1 ms").arg(seconds / Milli, 0, 'f',
                                           seconds >= Deci ? 0 : (seconds >= Centi ? 1 : 2));
    return QStringLiteral("%1 µs").arg(seconds / Micro, 0, 'f', 1);
}

QString FormatTiming(const TTiming &timing) {
    return QStringLiteral("%1 (%2–%3, %4 runs)")
        .arg(FormatSeconds(timing.Median), FormatSeconds(timing.Min), FormatSeconds(timing.Max))
        .arg(timing.Runs);
}

QString FormatTimingWithCpu(const TTiming &timing) {
    return FormatTiming(timing) + QStringLiteral(" CPU ") + FormatSeconds(timing.CpuMedian);
}

QString FormatRatio(double ratio) {
    return QStringLiteral("%1×").arg(ratio, 0, 'f', 2);
}

QString FormatRatioOf(const TTiming &timing, const TTiming &baseline) {
    // Each ratio divides like by like: median by median, fastest by fastest, CPU median by CPU
    // median.
    return QStringLiteral("%1 (fastest %2, CPU %3)")
        .arg(FormatRatio(timing.Median / baseline.Median), FormatRatio(timing.Min / baseline.Min),
             FormatRatio(timing.CpuMedian / baseline.CpuMedian));
}

QString FormatMegabytes(double bytes) {
    return QStringLiteral("%1 MB").arg(bytes / Mega, 0, 'f', 1);
}

QString FormatRate(double bytes, double seconds) {
    // A time of zero or below prints 0.0 GB/s instead of dividing by it.
    return QStringLiteral("%1 GB/s").arg(seconds > 0 ? bytes / seconds / Giga : 0.0, 0, 'f', 1);
}

TVerdict VerdictOf(bool met) {
    return met ? TVerdict::Met : TVerdict::Missed;
}

int MissedCount() {
    return Missed;
}
