#include "SignalBridge.h"

#include "LastWord.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
std::mutex &LastWordMutex() {
    static auto *const mutex = new std::mutex; // never freed: used while the program ends
    return *mutex;
}
std::function<void()> &LastWord() {
    static auto *const lastWord = new std::function<void()>;
    return *lastWord;
}
} // namespace

void SetLastWord(std::function<void()> lastWord) {
    const std::lock_guard lock(LastWordMutex());
    LastWord() = std::move(lastWord);
}

namespace {
constexpr std::array TerminationSignals{SIGTERM, SIGHUP, SIGINT};

// [0] is written by the handler, [1] read by the event loop. One bridge per process.
int SignalSockets[2] = {-1, -1};
// [0] is written by the handler, [1] read by the watchdog thread.
int WatchdogSockets[2] = {-1, -1};
// What each signal did before, put back when the bridge goes.
std::array<struct sigaction, TerminationSignals.size()> Previous{};

extern "C" void WriteSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full socket drops the byte: one queued request to close is as good as many.
    [[maybe_unused]] const ssize_t written = ::write(SignalSockets[0], &byte, 1);
    if (WatchdogSockets[0] >= 0) [[maybe_unused]]
        const ssize_t woken = ::write(WatchdogSockets[0], &byte, 1);
    errno = saved;
}

// Sleeps until a signal has come, gives the event loop its time to close the window, and ends a
// program that is still busy, once the last word is said.
void Watchdog(int socket) {
    pollfd wait{socket, POLLIN, 0};
    while (::poll(&wait, 1, -1) < 0 && errno == EINTR) {
    }
    unsigned char byte = 0;
    if (::read(socket, &byte, 1) != 1) { // the bridge went
        ::close(socket);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(TerminationGraceMs));
    {
        const std::lock_guard lock(LastWordMutex());
        if (LastWord())
            LastWord()();
    }
    ::_exit(0);
}
} // namespace

TSignalBridge::TSignalBridge(QObject *parent)
    : QObject(parent) {
    if (SignalSockets[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, SignalSockets) != 0) {
        SignalSockets[0] = SignalSockets[1] = -1;
        return;
    }
    FNotifier = new QSocketNotifier(SignalSockets[1], QSocketNotifier::Read, this);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, WatchdogSockets) == 0)
        std::thread(Watchdog, WatchdogSockets[1]).detach();
    else
        WatchdogSockets[0] = WatchdogSockets[1] = -1;
    connect(FNotifier, &QSocketNotifier::activated, this, &TSignalBridge::Read);

    struct sigaction action {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < TerminationSignals.size(); ++i) {
        ::sigaction(TerminationSignals[i], nullptr, &Previous[i]);
        // A signal ignored from the start stays ignored: that is what `nohup` asks for.
        if (Previous[i].sa_handler != SIG_IGN)
            ::sigaction(TerminationSignals[i], &action, nullptr);
    }
}

TSignalBridge::~TSignalBridge() {
    if (!FNotifier)
        return;
    for (size_t i = 0; i < TerminationSignals.size(); ++i)
        ::sigaction(TerminationSignals[i], &Previous[i], nullptr);
    ::close(SignalSockets[0]);
    ::close(SignalSockets[1]);
    SignalSockets[0] = SignalSockets[1] = -1;
    // The watchdog wakes to a closed socket and ends; its end stays open until then.
    if (WatchdogSockets[0] >= 0)
        ::close(WatchdogSockets[0]);
    WatchdogSockets[0] = WatchdogSockets[1] = -1;
}

void TSignalBridge::Read() {
    unsigned char byte = 0;
    while (::read(SignalSockets[1], &byte, 1) == 1)
        Q_EMIT Received(byte);
}
