#include "ReloadProgress.h"

#include "ErrorHandler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <utility>

qint64 TotalFileSize(const QStringList &names) {
    qint64 total = 0;
    for (const QString &name : names) {
        const QFileInfo info(name);
        if (!name.isEmpty() && info.isFile())
            total += info.size();
    }
    return total;
}

namespace {
// A reload that reads more than this shows the wait cursor.
constexpr qint64 WaitCursorBytes = 32 * 1024 * 1024;
// A longer reload shows its progress.
constexpr qint64 ProgressAfterMs = 500;
// The dialog is made only for a reload still running after this, so quick ones never pay for it.
constexpr qint64 DialogAfterMs = 100;
// The dialog's scale: tenths of a per cent.
constexpr int ProgressSteps = 1000;
} // namespace

TReloadProgress::TReloadProgress(QWidget *window, qint64 totalBytes)
    : FWindow(window)
    , FTotalBytes(std::max<qint64>(totalBytes, 1))
    , FWaitCursor(totalBytes > WaitCursorBytes) {
    if (FWaitCursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    FClock.start();
}

TReloadProgress::~TReloadProgress() {
    FDialog.reset();
    if (FWaitCursor)
        QGuiApplication::restoreOverrideCursor();
}

TReadProgress TReloadProgress::fileProgress() {
    return [this](qint64 bytes) { return report(FFilesDone + bytes); };
}

void TReloadProgress::fileDone(qint64 fileBytes) {
    FFilesDone += std::max<qint64>(fileBytes, 0);
}

bool TReloadProgress::report(qint64 bytes) {
    if (!FDialog) {
        const qint64 elapsed = FClock.elapsed();
        if (elapsed < DialogAfterMs)
            return true;
        FDialog = std::make_unique<QProgressDialog>(
            QCoreApplication::translate("TReloadProgress", "Reading range files..."),
            QCoreApplication::translate("TReloadProgress", "Cancel"), 0, ProgressSteps, FWindow);
        FDialog->setWindowTitle(
            ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        FDialog->setWindowModality(Qt::WindowModal);
        FDialog->setAutoReset(false);
        FDialog->setAutoClose(false);
        // It shows itself once the reload has run this long, or sooner when it can tell that
        // the reload will.
        FDialog->setMinimumDuration(int(std::max<qint64>(0, ProgressAfterMs - elapsed)));
        // Escape rejects the dialog, which is to cancel as the button does.
        QObject::connect(FDialog.get(), &QDialog::rejected, FDialog.get(),
                         &QProgressDialog::cancel);
        FDialog->setValue(0); // starts the dialog's clock
    }
    const double done = std::clamp(double(bytes) / double(FTotalBytes), 0.0, 1.0);
    // A modal dialog that is showing handles the pending events in setValue().
    FDialog->setValue(std::min(ProgressSteps - 1, std::max(1, int(done * ProgressSteps))));
    return !FDialog->wasCanceled();
}
