#include "ChildPeak.h"

// Windows keeps the peak of a process only while a handle to it is open, and QProcess closes
// its handle when the child ends.
long LargestChildPeakKiB() {
    return -1;
}
