/*
 * Runs a program and its floor in turn as child processes and collects both CPU times per pair;
 * Median reduces such a list.
 */
#include "FloorRuns.h"

#include <algorithm>

TPairedRuns RunPaired(int warmUp, int runs, const std::function<TChildRun()> &program,
                      const std::function<TChildRun()> &floor) {
    TPairedRuns paired;
    for (int run = 0; run < warmUp + runs; ++run) {
        const TChildRun measured = program();
        const TChildRun least = floor();
        // A failed start or non-zero exit in either program stops the runs at once, keeping the
        // times so far but setting Failed.
        if (!measured.Started || measured.ExitCode != 0 || !least.Started || least.ExitCode != 0) {
            paired.Failed = true;
            return paired;
        }
        if (run < warmUp)
            continue;
        paired.Cpu.push_back(measured.CpuSeconds);
        paired.FloorCpu.push_back(least.CpuSeconds);
        paired.MaxRssKiB = std::max(paired.MaxRssKiB, measured.MaxRssKiB);
    }
    return paired;
}

// Takes its argument by value, so sorting leaves the caller's list alone: 3, 1, 2, 4 sorts to 1,
// 2, 3, 4 and gives 2.5, and an empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}
