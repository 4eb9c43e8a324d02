#pragma once

#include <QObject>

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
void CloseOnTerminationSignals(QWidget *window);
