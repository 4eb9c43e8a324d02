#pragma once

#include <QFile>
#include <QString>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

// For the tests of what must never wait on a FIFO (POSIX only). Long enough for a loaded machine,
// short enough that a blocked open fails the test at once.
inline constexpr int BlockedAfterMs = 5000;

// Runs `work` and tells whether it ended within BlockedAfterMs. One that did not is waiting in an
// open of the FIFO `fifo`: the FIFO is then opened for writing as well, until that lets it go.
inline bool EndsWithoutBlocking(const std::function<void()> &work, const QString &fifo) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work, done] {
        work();
        *done = true;
    });
    for (int waited = 0; waited < BlockedAfterMs && !*done; waited += 10)
        QTest::qSleep(10);
    const bool ended = *done;
    while (!*done) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        QTest::qSleep(10);
    }
    thread.join();
    return ended;
}
