#pragma once

#include <QProcess>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

// An Xvfb of the benchmark's own, on the first free display from :140, stopped with this
// object.
class TXvfb {
public:
    TXvfb() = default;
    ~TXvfb();
    TXvfb(const TXvfb &) = delete;
    TXvfb &operator=(const TXvfb &) = delete;

    // False when Xvfb is not installed or does not come up.
    bool start();
    QString display() const { return FDisplay; }

private:
    QProcess FServer;
    QString FDisplay;
};

// Environment variables set for its lifetime, and put back as they were after.
class TEnvironmentSwap {
public:
    TEnvironmentSwap(std::initializer_list<std::pair<const char *, const char *>> values);
    ~TEnvironmentSwap();
    TEnvironmentSwap(const TEnvironmentSwap &) = delete;
    TEnvironmentSwap &operator=(const TEnvironmentSwap &) = delete;

private:
    struct TSaved {
        const char *Name;
        bool Set;
        QByteArray Value;
    };
    std::vector<TSaved> FSaved;
};
