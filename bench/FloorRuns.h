#pragma once

#include "ChildProcess.h"

#include <functional>
#include <vector>

// Processor times of a program and of its floor (the least program that does the same job),
// run in turn so that a busy moment of the machine slows both alike.
struct TPairedRuns {
    std::vector<double> Cpu;      // of the program, user and system, per run
    std::vector<double> FloorCpu; // of the floor
    long MaxRssKiB = 0;           // the program's largest peak resident memory
    bool Failed = false;
};

// `warmUp` pairs first, not counted, then `runs` pairs.
TPairedRuns RunPaired(int warmUp, int runs, const std::function<TChildRun()> &program,
                      const std::function<TChildRun()> &floor);

double Median(std::vector<double> values);
