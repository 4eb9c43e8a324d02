#include "SignalBridge.h"

#include "FileSizeSignal.h"
#include "LastWord.h"

#include <QApplication>
#include <QWidget>

void CloseOnTerminationSignals(QWidget *window) {
    // A write beyond the file-size limit (ulimit -f) then fails as a full disk does, whichever
    // writer makes it, instead of ending the program.
    IgnoreFileSizeSignal();
    new TLastWordPlacement(window);
    auto *bridge = new TSignalBridge(window);
    QObject::connect(bridge, &TSignalBridge::Received, window, [] {
        // Whatever is open over the main window (an error box with its own event loop) goes
        // first, then the main window, as a click on its Close button would close it.
        QApplication::closeAllWindows();
    });
}
