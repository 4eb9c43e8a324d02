#include "SignalBridge.h"

// Windows has no such signals: a session's end reaches the program as WM_QUERYENDSESSION,
// which Qt delivers as the session manager's commitDataRequest.
TSignalBridge::TSignalBridge(QObject *parent)
    : QObject(parent) {}
TSignalBridge::~TSignalBridge() = default;
void TSignalBridge::Read() {}
