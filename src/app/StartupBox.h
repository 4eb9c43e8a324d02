#pragma once

#include "FileStamp.h"

#include <QString>
#include <QStringList>

#include <functional>

// At start-up both the first showing and the first resize of the plot page reload the files (the
// resize draws the plot at the page's final size). When both fail alike, the user is told once:
// the error of the showing's reload is kept with the state of the file that failed, and the next
// reload, if it is a resize's, shows no box for the same error of the same unchanged file. Any
// other reload in between, and every reload after that one, shows its box as ever.
class TStartupBox {
public:
    // Every reload, before it reads.
    void Reloading() { ++FReloads; }

    // Runs the first showing's reload of `files` (read once it has failed: the list it set).
    void RunShowing(const std::function<void()> &reload, const QStringList &files);
    // Runs a resize's reload; its error passes unless it repeats the showing's.
    void RunResize(const std::function<void()> &reload, const QStringList &files);

private:
    struct TFailure {
        QString Message;
        QString FileName;
        QStringList Files;
        TFileStamp State; // of the file that failed
        bool operator==(const TFailure &) const = default;
    };
    // The failure of the exception being handled, with its file's state now.
    static TFailure Current(const QStringList &files);

    qint64 FReloads = 0;
    bool FKept = false;
    qint64 FKeptAt = 0; // FReloads when the showing's reload failed
    TFailure FFailure;
};
