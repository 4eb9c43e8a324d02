#include "SignalBridge.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr std::array TerminationSignals{SIGTERM, SIGHUP, SIGINT};

// [0] is written by the handler, [1] read by the event loop. One bridge per process.
int SignalSockets[2] = {-1, -1};
// What each signal did before, put back when the bridge goes.
std::array<struct sigaction, TerminationSignals.size()> Previous{};

extern "C" void WriteSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full socket drops the byte: one queued request to close is as good as many.
    [[maybe_unused]] const ssize_t written = ::write(SignalSockets[0], &byte, 1);
    errno = saved;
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
}

void TSignalBridge::Read() {
    unsigned char byte = 0;
    while (::read(SignalSockets[1], &byte, 1) == 1)
        Q_EMIT Received(byte);
}
