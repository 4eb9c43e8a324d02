#include "DesktopIdentity.h"
#include "RegistryVariables.h"
#include "VireonForm.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    ApplyDesktopIdentity();
    // The settings key is chosen from the executable's own name, before any window exists.
    InitRegistryVariables(QFileInfo(QCoreApplication::applicationFilePath()).fileName());

    TFormVireon form(QCoreApplication::arguments().mid(1));
    form.show();
    return application.exec();
}
