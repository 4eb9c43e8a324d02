#pragma once

// The largest peak resident size of any child process of this one that has ended so far, in
// KiB; -1 where the system does not keep it.
long LargestChildPeakKiB();
