#include "WatchRefusal.h"

// The system's watcher gives no reason here.
TWatchRefusal ProbeWatchRefusal(const QString &) {
    return TWatchRefusal::Unknown;
}
