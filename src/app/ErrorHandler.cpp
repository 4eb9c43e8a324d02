/*
 * Shows the exceptions that escape event handlers, one modal box at a time. RunHandler catches the
 * exception and passes its text to ShowErrorBox, which builds the title from the executable name.
 * A file-scope flag keeps a second box from opening while the first one's event loop runs.
 */
#include "ErrorHandler.h"

#include "RangeFileError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopeGuard>

#include <exception>
#include <new>

QString ApplicationTitle(const QString &executableFileName) {
    // Takes the part before the first dot: "a.b.exe" gives "a". A name that starts with a dot
    // gives an empty title, which is returned as it is.
    const QString base = executableFileName.section(u'.', 0, 0);
    if (base.isEmpty())
        return base;
    return base.left(1) + base.mid(1).toLower();
}

QString ErrorBoxText(const QString &message) {
    // "Failed" becomes "Failed.", while "Done." and "Failed " (a space sorts below '.') are left
    // as they are. An empty message stays empty.
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

namespace {
bool BoxOpen = false;
} // namespace

bool ErrorBoxOpen() {
    return BoxOpen;
}

void ShowErrorBox(QWidget *window, const QString &message, const QString &fileName) {
    // The box spins an event loop of its own; an error raised in there waits for no second box.
    if (BoxOpen)
        return;
    BoxOpen = true;
    // The guard clears the flag however exec ends.
    const auto closed = qScopeGuard([] { BoxOpen = false; });
    const QString title =
        ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QMessageBox box(QMessageBox::Critical, title, ErrorBoxText(message), QMessageBox::Ok, window);
    box.setInformativeText(fileName);
    box.exec();
}

void RunHandler(QWidget *window, const std::function<void()> &handler) {
    try {
        handler();
    } catch (const TRangeFileError &error) {
        ShowErrorBox(window, QString::fromUtf8(error.what()), error.fileName());
    } catch (const std::bad_alloc &) {
        ShowErrorBox(window, QStringLiteral("Out of memory"));
    } catch (const std::exception &error) {
        ShowErrorBox(window, QString::fromUtf8(error.what()));
    }
}
