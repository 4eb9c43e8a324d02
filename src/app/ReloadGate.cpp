/*
 * Runs a reload unless one is running, notes requests made meanwhile and keeps the text deferred
 * while reading.
 */
#include "ReloadGate.h"

#include <utility>

void TReloadGate::Request(const std::function<void()> &reload,
                          const std::function<void()> &catchUp) {
    if (Busy()) {
        FPending = true;
        return;
    }
    const TBusy busy(*this);
    FPending = false;
    reload();
    // A request made during catchUp sets FPending again, so this loops once more.
    while (FPending) {
        FPending = false;
        catchUp();
    }
}

bool TReloadGate::Defer(const QString &text) {
    if (!FReading)
        return false;
    FDeferred = text;
    return true;
}

QString TReloadGate::TakeDeferred() {
    return std::exchange(FDeferred, QString());
}
