#pragma once

#include <QString>

// Why the system would not watch a path, as far as it says.
enum class TWatchRefusal {
    Unknown,
    NoMoreWatches,  // the user's limit of watched files and folders is reached
    NoMoreWatchers, // the user's limit of file watchers (one per program) is reached
    NoPermission,   // the path may not be read
};

// Asks the system to watch `path` once, as the file watcher does, and tells why it refuses;
// Unknown when it does not refuse or cannot say.
TWatchRefusal ProbeWatchRefusal(const QString &path);
