#include "ReloadGate.h"

void TReloadGate::Request(const std::function<void()> &reload,
                          const std::function<void()> &catchUp) {
    if (Busy()) {
        FPending = true;
        return;
    }
    const TBusy busy(*this);
    FPending = false;
    reload();
    while (FPending) {
        FPending = false;
        catchUp();
    }
}
