/*
 * Starts a program with posix_spawn, by default this benchmark itself, and collects everything it
 * writes to standard output through a pipe. It then waits for the program with wait4 to get its
 * exit code, peak memory and CPU time. ChildValue picks single key=value numbers out of that
 * output.
 */
#include "ChildProcess.h"

#include <QFile>
#include <QList>

#include <cerrno>

#include <climits>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

QByteArray OwnExecutable() {
    char path[PATH_MAX];
    // readlink adds no terminating null and truncates without notice; one byte is kept spare, and
    // the returned length builds the QByteArray. An empty result makes RunSelfAsChild return a run
    // that never started.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? QByteArray(path, length) : QByteArray();
}

QByteArray ReadAll(int fd) {
    QByteArray all;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried; end of file or any other error ends the loop.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        all.append(chunk, got);
    }
    return all;
}

} // namespace

TChildRun RunSelfAsChild(const QStringList &arguments) {
    const QByteArray program = OwnExecutable();
    if (program.isEmpty())
        return {};
    return RunProgram(QFile::decodeName(program), arguments);
}

TChildRun RunProgram(const QString &programName, const QStringList &arguments) {
    TChildRun run;
    const QByteArray program = QFile::encodeName(programName);
    QList<QByteArray> encoded{program};
    for (const QString &argument : arguments)
        encoded.append(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except the write end duplicated onto its
    // stdout, since dup2 leaves the flag off the copy.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t child = -1;
    const int spawned =
        ::posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    run.Started = true;
    // The parent's write end is already closed, so this read ends once the child closes its
    // stdout. Reading everything before waiting keeps a child that writes more than the pipe holds
    // from blocking.
    run.Output = ReadAll(pipeEnds[0]);
    ::close(pipeEnds[0]);

    int status = 0;
    rusage usage{};
    // Retried when a signal interrupts the wait; wait4 also fills usage with the child's own
    // resource counts.
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // A child ended by a signal reports -1.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.MaxRssKiB = usage.ru_maxrss;
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
    };
    run.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}

// The first line starting with key= decides: a value that does not parse gives `fallback`, not a
// later line's value. Because the '=' is part of the prefix, "maxrss" does not match
// "maxrss_kib=5120", while "maxrss_kib" gives 5120.
qint64 ChildValue(const QByteArray &output, const char *key, qint64 fallback) {
    const QByteArray prefix = QByteArray(key) + '=';
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith(prefix)) {
            bool ok = false;
            const qint64 value = line.mid(prefix.size()).trimmed().toLongLong(&ok);
            return ok ? value : fallback;
        }
    }
    return fallback;
}
