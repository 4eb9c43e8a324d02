#pragma once

// The benchmark runs itself again for what must be measured in a fresh process:
//   vireon_bench --child memory FOLDER FILE   loads FILE in a window and reports peak memory
//   vireon_bench --child huge FOLDER FILE     loads FILE once, then times screenfuls of its lines
//   vireon_bench --child startup FOLDER FILE  starts as the program does, until the first plot
//   vireon_bench --child many FOLDER COUNT    writes COUNT one-record files into FOLDER, then
//                                             reloads them all a few times (for a profiler:
//                                             the reloads run in ReloadManyFiles)
// FOLDER holds the isolated settings and home. Each prints "key=value" lines.
inline constexpr auto ChildOption = "--child";
inline constexpr auto MemoryMode = "memory";
inline constexpr auto HugeMode = "huge";
inline constexpr auto StartupMode = "startup";
inline constexpr auto ManyMode = "many";

// Runs the child mode named in argv; false when argv names none.
bool IsChildMode(int argc, char **argv);
int RunChildMode(int argc, char **argv);
