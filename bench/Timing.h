#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

// Times of repeated runs of one operation, in seconds.
struct TTiming {
    double Median = 0.0;
    double Min = 0.0;
    double P99 = 0.0; // 99 per cent of the runs took at most this
    double Max = 0.0;
    int Runs = 0;
    // The same runs counted in processor time of the whole process, every thread of it: what
    // they would take on an idle machine, when other programs take turns on the processors.
    double CpuMedian = 0.0;
};

// Seconds on the steady clock, for intervals within this process.
double NowSeconds();

// Processor time of this process, every thread, user and system, in seconds.
double ProcessCpuSeconds();

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process, so a parent can time a child.
qint64 MonotonicNanoseconds();

TTiming Summarise(std::vector<double> seconds, std::vector<double> cpuSeconds = {});

// Runs every operation once per round, in turn, `rounds` times, so that a busy moment of the
// machine slows all of them alike; one timing per operation.
std::vector<TTiming> TimeInterleaved(int rounds,
                                     const std::vector<std::function<void()>> &operations);

// Times `runs` single calls of `operation`.
TTiming TimeRuns(int runs, const std::function<void()> &operation);
