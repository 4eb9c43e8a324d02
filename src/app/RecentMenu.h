#pragma once

#include "RecentFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class TFormVireon;

// The "Recent files" submenu of the plot's context menu: the last ten file sets opened by a
// drop, the Open dialog or the command line, newest first. Choosing one opens it as a drop does;
// a set with a name that no longer exists is marked so. It also remembers the folders the open
// and save dialogs were last used in. Every change is stored at once (see RecentFiles.h).
class TRecentMenu : public QObject {
    Q_OBJECT

public:
    TRecentMenu(TFormVireon *form, const QString &storeFile);

    QAction *MenuAction = nullptr; // opens the submenu; disabled while no set is remembered

    // Puts `files` first in the list.
    void Opened(const QStringList &files);
    // The folder the Open dialog starts in when it still exists, else `fallback`.
    QString OpenFolder(const QString &fallback) const;
    // The save dialog's suggestion: `suggested`'s file name in the last save folder when it still
    // exists, else `suggested` itself.
    QString SaveName(const QString &suggested) const;
    void OpenedFrom(const QString &folder);
    void SavedIn(const QString &folder);

    const TRecentFiles &Recent() const { return FRecent; }
    // The text of the menu entry for `set`: its names (control and bidirectional characters
    // escaped), "(not found)" after each that is gone and "(not a file)" after a FIFO, a device
    // or a folder.
    static QString EntryText(int index, const QStringList &set);

private:
    void Rebuild();
    void Store(const std::function<void(TRecentFiles &)> &change);

    TFormVireon *FForm;
    QString FStoreFile;
    TRecentFiles FRecent;
    QMenu *FMenu = nullptr;
};
