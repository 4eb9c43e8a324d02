#include "SignalBridge.h"

// Windows has no such signals: a session's end reaches the program as WM_QUERYENDSESSION,
// which Qt delivers as the session manager's commitDataRequest.
TSignalBridge::TSignalBridge(QObject *parent)
    : QObject(parent) {}
TSignalBridge::~TSignalBridge() = default;
void TSignalBridge::Read() {}

// Nothing can end the program from another thread here, so there is no last word to keep.
void SetLastWord(std::function<void()>) {}
