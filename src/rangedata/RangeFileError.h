#pragma once

#include <QString>

#include <stdexcept>

// A failure that ends the current operation and reaches the user as its message text. The file
// it concerns, when known, is told beside the message.
class TRangeFileError : public std::runtime_error {
public:
    explicit TRangeFileError(const QString &message)
        : std::runtime_error(message.toStdString()) {}

    const QString &fileName() const { return FFileName; }
    void setFileName(const QString &name) { FFileName = name; }

private:
    QString FFileName;
};
