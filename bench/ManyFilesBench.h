#pragma once

class TBenchFiles;

// Reloads of many one-record files, from 8 to 4,096: processor time per reload and per file.
void MeasureManyFiles(const TBenchFiles &files);
