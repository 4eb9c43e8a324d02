/*
 * Asks getrusage for the largest peak resident size of waited-for ended children.
 */
#include "ChildPeak.h"

#include <sys/resource.h>

long LargestChildPeakKiB() {
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return -1;
    return usage.ru_maxrss;
}
