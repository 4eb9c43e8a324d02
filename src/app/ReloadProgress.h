#pragma once

#include "PolarFileReader.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// What the user sees of a long reload. One lives for one reload of files of `totalBytes` bytes:
// a big reload shows the wait cursor, and one that runs longer than about half a second shows a
// progress dialog over `window` whose Cancel button, or Escape, stops it. While the dialog is up
// the window keeps repainting (its input is blocked by the dialog).
class TReloadProgress {
public:
    TReloadProgress(QWidget *window, qint64 totalBytes);
    ~TReloadProgress();
    TReloadProgress(const TReloadProgress &) = delete;
    TReloadProgress &operator=(const TReloadProgress &) = delete;

    // The progress of the next file, which starts after every byte of the files before it.
    TReadProgress fileProgress();
    // Marks the end of the current file, of `fileBytes` bytes.
    void fileDone(qint64 fileBytes);

private:
    bool report(qint64 bytes);

    QWidget *FWindow;
    qint64 FTotalBytes;
    qint64 FFilesDone = 0; // bytes of the files read before the current one
    bool FWaitCursor = false;
    QElapsedTimer FClock;
    std::unique_ptr<QProgressDialog> FDialog;
};

// Reloads are never nested: a reload asked for while one runs, from the events that its progress
// lets through (a resize of the plot page, say), is kept and run once when the running one has
// succeeded. A cancelled or failed reload drops it: it would read the same files again.
class TDeferredReload {
public:
    bool busy() const { return FBusy; }
    // While busy: keeps `text` as the reload to run afterwards and returns true.
    bool defer(const QString &text);

    // Marks a reload as running for as long as it lives.
    class TRunning {
    public:
        explicit TRunning(TDeferredReload &owner)
            : FOwner(owner) {
            FOwner.FBusy = true;
            FOwner.FPending.clear(); // one kept by a reload that failed is dropped with it
        }
        ~TRunning() { FOwner.FBusy = false; }
        TRunning(const TRunning &) = delete;
        TRunning &operator=(const TRunning &) = delete;

    private:
        TDeferredReload &FOwner;
    };

    // The text kept by defer(), emptied; empty when none was.
    QString take();
    void drop() { FPending.clear(); }

private:
    bool FBusy = false;
    QString FPending;
};
