/*
 * Reads the clocks and turns lists of times into summaries. TimeInterleaved brackets each call
 * with both the steady clock and the process CPU clock and keeps one list per operation. Summarise
 * sorts each list to find the median, minimum, 99th-percentile and maximum. TimeRuns is the case
 * of one operation.
 */
#include "Timing.h"

#include <algorithm>
#include <chrono>

#include <time.h>

double NowSeconds() {
    using Clock = std::chrono::steady_clock;
    // The steady clock's epoch is arbitrary, so only differences of these values mean anything.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double ProcessCpuSeconds() {
    constexpr double SecondsPerNanosecond = 1e-9;
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * SecondsPerNanosecond;
}

qint64 MonotonicNanoseconds() {
    constexpr qint64 NanosecondsPerSecond = 1000000000;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

namespace {
double MedianOfSorted(const std::vector<double> &sorted) {
    const size_t n = sorted.size();
    if (n == 0)
        return 0.0;
    // An even count averages the two middle values: {1, 2, 3, 4} gives 2.5.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}
} // namespace

TTiming Summarise(std::vector<double> seconds, std::vector<double> cpuSeconds) {
    TTiming timing;
    // No runs leaves every figure zero and Runs 0.
    if (seconds.empty())
        return timing;
    std::sort(seconds.begin(), seconds.end());
    // The CPU times are sorted on their own, so CpuMedian need not come from the same run as
    // Median; with no CPU times it stays 0.
    std::sort(cpuSeconds.begin(), cpuSeconds.end());
    const size_t n = seconds.size();
    timing.Median = MedianOfSorted(seconds);
    timing.CpuMedian = MedianOfSorted(cpuSeconds);
    timing.Min = seconds.front();
    // The index n·99/100 is 49 for 50 runs and 8 for 9 runs, the last element in both cases; 200
    // runs give 198.
    timing.P99 = seconds[std::min(n - 1, n * 99 / 100)];
    timing.Max = seconds.back();
    timing.Runs = int(n);
    return timing;
}

std::vector<TTiming> TimeInterleaved(int rounds,
                                     const std::vector<std::function<void()>> &operations) {
    std::vector<std::vector<double>> samples(operations.size());
    std::vector<std::vector<double>> cpuSamples(operations.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < operations.size(); ++i) {
            // The CPU reading starts before the wall clock and stops after it, so the CPU span
            // encloses the wall span.
            const double cpuStart = ProcessCpuSeconds();
            const double start = NowSeconds();
            operations[i]();
            samples[i].push_back(NowSeconds() - start);
            cpuSamples[i].push_back(ProcessCpuSeconds() - cpuStart);
        }
    }
    std::vector<TTiming> timings;
    for (size_t i = 0; i < operations.size(); ++i)
        timings.push_back(Summarise(std::move(samples[i]), std::move(cpuSamples[i])));
    return timings;
}

TTiming TimeRuns(int runs, const std::function<void()> &operation) {
    // One operation gives a vector of one timing.
    return TimeInterleaved(runs, {operation}).front();
}
