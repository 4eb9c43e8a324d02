/*
 * TXvfb starts an Xvfb on the first display number whose socket and lock files are both absent,
 * waits for its socket to appear, and keeps that display's name; the destructor stops the server
 * if it still runs. TEnvironmentSwap saves each variable's prior state before setting it, and its
 * destructor restores the saved value or unsets the variable.
 */
#include "XServer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {
// Displays :140 to :199 are tried.
constexpr int FirstDisplay = 140;
constexpr int Displays = 60;
// Bounds the wait for start-up, for the socket, and for each wait on shutdown.
constexpr int StartWaitMs = 5000;
constexpr int PollMs = 20;
} // namespace

TXvfb::~TXvfb() {
    if (FServer.state() != QProcess::NotRunning) {
        // A polite stop first; kill only when the server has not ended within the wait.
        FServer.terminate();
        if (!FServer.waitForFinished(StartWaitMs))
            FServer.kill();
        FServer.waitForFinished(StartWaitMs);
    }
}

bool TXvfb::start() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return false;
    for (int number = FirstDisplay; number < FirstDisplay + Displays; ++number) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (QFileInfo::exists(socket) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        FServer.start(program, {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // When Xvfb cannot be launched at all, no further display is tried.
        if (!FServer.waitForStarted(StartWaitMs))
            return false;
        QElapsedTimer clock;
        clock.start();
        // Polls every 20 ms until the socket exists, the server exits, or the wait runs out.
        while (FServer.state() == QProcess::Running && !QFileInfo::exists(socket) &&
               clock.elapsed() < StartWaitMs)
            QThread::msleep(PollMs);
        if (FServer.state() == QProcess::Running && QFileInfo::exists(socket)) {
            FDisplay = QStringLiteral(":%1").arg(number);
            return true;
        }
        // A server that exited or never made its socket is stopped and the next number is tried.
        FServer.kill();
        FServer.waitForFinished(StartWaitMs); // another took this display meanwhile
    }
    return false;
}

TEnvironmentSwap::TEnvironmentSwap(
    std::initializer_list<std::pair<const char *, const char *>> values) {
    for (const auto &[name, value] : values) {
        // Whether the variable was set is kept apart from its value, so one that was set but empty
        // is put back as set.
        FSaved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
}

TEnvironmentSwap::~TEnvironmentSwap() {
    for (const TSaved &saved : FSaved) {
        if (saved.Set)
            qputenv(saved.Name, saved.Value);
        else
            qunsetenv(saved.Name);
    }
}
