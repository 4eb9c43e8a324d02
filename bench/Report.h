#pragma once

#include "Timing.h"

#include <QString>

// The benchmark's printed table: one line per figure, with what was measured, the target if
// there is one, and whether it was met.

enum class TVerdict { Report, Met, Missed };

void PrintHeading(const QString &title);
void PrintRow(const QString &figure, const QString &measured, const QString &target = QString(),
              TVerdict verdict = TVerdict::Report);
void PrintNote(const QString &text);

// "75.3 ms", "412 µs", "1.23 s".
QString FormatSeconds(double seconds);
// Median, with the range of the runs: "75.3 ms (74.9–80.1, 7 runs)".
QString FormatTiming(const TTiming &timing);
// The same with the median processor time: "… CPU 70.1 ms".
QString FormatTimingWithCpu(const TTiming &timing);
QString FormatRatio(double ratio); // "1.23×"
// The ratio of the medians, with those of the fastest runs and of the median processor times:
// "1.23× (fastest 1.20×, CPU 1.21×)".
QString FormatRatioOf(const TTiming &timing, const TTiming &baseline);
QString FormatMegabytes(double bytes);            // "576.0 MB" (10^6 bytes)
QString FormatRate(double bytes, double seconds); // "7.7 GB/s"

TVerdict VerdictOf(bool met);

// How many figures with a target were missed so far.
int MissedCount();
