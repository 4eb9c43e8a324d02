#pragma once

#include <QString>

#include <stdexcept>

// A failure that ends the current operation and reaches the user as its message text.
class TRangeFileError : public std::runtime_error {
public:
    explicit TRangeFileError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
};
