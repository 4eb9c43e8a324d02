/*
 * Keeps the failure of the showing's reload and the reload count it happened at. RunResize
 * swallows its own failure only when its reload came next and fails equally: the same message,
 * file, file list and file state.
 */
#include "StartupBox.h"

#include "RangeFileError.h"

#include <exception>
#include <new>

TStartupBox::TFailure TStartupBox::Current(const QStringList &files) {
    TFailure failure;
    try {
        throw;
    } catch (const TRangeFileError &error) {
        failure.Message = QString::fromUtf8(error.what());
        failure.FileName = error.fileName();
    } catch (const std::bad_alloc &) {
        failure.Message = QStringLiteral("Out of memory");
    } catch (const std::exception &error) {
        failure.Message = QString::fromUtf8(error.what());
    } catch (...) {
    }
    failure.Files = files;
    if (!failure.FileName.isEmpty())
        failure.State = FileStampOf(failure.FileName);
    return failure;
}

void TStartupBox::RunShowing(const std::function<void()> &reload, const QStringList &files) {
    FKept = false;
    try {
        reload();
    } catch (...) {
        FFailure = Current(files);
        FKept = true;
        FKeptAt = FReloads;
        throw;
    }
}

void TStartupBox::RunResize(const std::function<void()> &reload, const QStringList &files) {
    // Example: the showing fails at count 1, so FKeptAt is 1. The resize finds 1 here, and its
    // reload raises the count to 2, which is FKeptAt + 1.
    const bool repeatable = FKept && FReloads == FKeptAt;
    FKept = false;
    try {
        reload();
    } catch (...) {
        if (repeatable && FReloads == FKeptAt + 1 && Current(files) == FFailure)
            return; // told already
        throw;
    }
}
