#pragma once

#include "PolarFileReader.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>

class QProgressDialog;
class QWidget;

// The bytes a reload of the named files reads: the sizes of those that are files.
qint64 TotalFileSize(const QStringList &names);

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
