#include "SignalBridge.h"

#include "LastWord.h"

#include <QApplication>
#include <QWidget>

void CloseOnTerminationSignals(QWidget *window) {
    new TLastWordPlacement(window);
    auto *bridge = new TSignalBridge(window);
    QObject::connect(bridge, &TSignalBridge::Received, window, [] {
        // Whatever is open over the main window (an error box with its own event loop) goes
        // first, then the main window, as a click on its Close button would close it.
        QApplication::closeAllWindows();
    });
}
