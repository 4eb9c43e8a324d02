#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QWidget;

// Turns the signals that ask a program to end (SIGTERM from a logout or `kill`, SIGHUP from a
// closed terminal, SIGINT from Ctrl+C) into a Qt signal delivered by the event loop. The handler
// only writes the signal's number into a socket pair; a notifier on the other end reads it.
class TSignalBridge : public QObject {
    Q_OBJECT

public:
    explicit TSignalBridge(QObject *parent = nullptr);
    ~TSignalBridge() override;
    Q_DISABLE_COPY_MOVE(TSignalBridge)

    // Whether the handlers are in place (the socket pair could be made).
    bool Installed() const { return FNotifier != nullptr; }

Q_SIGNALS:
    void Received(int signalNumber);

private:
    void Read();

    QSocketNotifier *FNotifier = nullptr;
};

// Closes `window` as its Close button does when one of those signals arrives (the window's
// placement is then saved on the way out as usual). The bridge lives as long as the window.
//
// The event loop may be busy for long (a draw of a hundred thousand names), and a request to end
// must not wait for it: where the system has such signals, a thread of the bridge's own waits
// TerminationGraceMs after the first one, and if the program is still there then, it says the
// last word (see SetLastWord) and ends the process at once, with exit status 0 as a close gives.
// SIGXFSZ is ignored from then on.
void CloseOnTerminationSignals(QWidget *window);

inline constexpr int TerminationGraceMs = 300;

// What is saved when the program must end at once: called on the bridge's thread while the main
// thread is busy, so it must use nothing the main thread may be changing. Empty: nothing.
void SetLastWord(std::function<void()> lastWord);
