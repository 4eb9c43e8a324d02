#pragma once

#include <QByteArray>
#include <QStringList>

// What a child run of this benchmark program reported.
struct TChildRun {
    bool Started = false;
    int ExitCode = -1;       // -1 when the child did not exit normally
    QByteArray Output;       // everything it wrote to its standard output
    long MaxRssKiB = 0;      // its peak resident memory, as the system counted it
    double CpuSeconds = 0.0; // its processor time, user and system
};

// Runs `program` with `arguments` and waits for it, as RunSelfAsChild does.
TChildRun RunProgram(const QString &program, const QStringList &arguments);

// Runs this program again with `arguments` and waits for it. Spawned without copying this
// process's memory, so a large parent does not slow the child's start.
TChildRun RunSelfAsChild(const QStringList &arguments);

// The value of "key=value" on a line of `output`; `fallback` when there is none.
qint64 ChildValue(const QByteArray &output, const char *key, qint64 fallback = -1);
