#include "RegistryVariables.h"
#include "SignalBridge.h"
#include "VireonForm.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    // The settings key is chosen from the executable's own name, before any window exists.
    InitRegistryVariables(QFileInfo(QCoreApplication::applicationFilePath()).fileName());

    TFormVireon form(QCoreApplication::arguments().mid(1));
    CloseOnTerminationSignals(&form); // SIGTERM, SIGHUP, SIGINT close it as its Close button does
    form.show();
    return application.exec();
}
