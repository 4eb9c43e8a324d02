#include "RecentMenu.h"

#include "DropFileTarget.h"
#include "ErrorHandler.h"
#include "ShownText.h"
#include "VireonForm.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

TRecentMenu::TRecentMenu(TFormVireon *form, const QString &storeFile)
    : QObject(form)
    , FForm(form)
    , FStoreFile(storeFile)
    , FRecent(LoadRecentFiles(storeFile)) {
    FMenu = new QMenu(tr("&Recent files"), form);
    MenuAction = FMenu->menuAction();
    // Built when it opens, so that a file deleted since shows as gone.
    connect(FMenu, &QMenu::aboutToShow, this, &TRecentMenu::Rebuild);
    Rebuild();
}

QString TRecentMenu::EntryText(int index, const QStringList &set) {
    QStringList names;
    for (const QString &name : set) {
        // A tab would start the entry's shortcut text, and other controls cut it short too.
        QString shown = EscapedForShowing(QDir::toNativeSeparators(name));
        const QFileInfo info(name);
        if (!info.isFile())
            shown += info.exists() ? tr(" (not a file)") : tr(" (not found)");
        names.append(shown);
    }
    // The first nine take their number as a mnemonic; "&" in a name is shown as it is.
    QString text = names.join(QStringLiteral(", ")).replace(u'&', QStringLiteral("&&"));
    return index < 9 ? QStringLiteral("&%1 %2").arg(index + 1).arg(text)
                     : QStringLiteral("%1 %2").arg(index + 1).arg(text);
}

void TRecentMenu::Rebuild() {
    FMenu->clear();
    for (qsizetype i = 0; i < FRecent.Sets.size(); ++i) {
        const QStringList set = NativeFileNames(FRecent.Sets[i]);
        QAction *entry = FMenu->addAction(EntryText(int(i), set));
        QStringList shownNames;
        for (const QString &name : set)
            shownNames.append(EscapedForShowing(QDir::toNativeSeparators(name)));
        entry->setToolTip(shownNames.join(u'\n'));
        // Exactly as a drop of these names: the set replaces the current one, once the menu has
        // closed (the opening rebuilds this menu).
        connect(
            entry, &QAction::triggered, this,
            [this, set] { RunHandler(FForm, [this, set] { FForm->DropFileTargetDrop(set); }); },
            Qt::QueuedConnection);
    }
    MenuAction->setEnabled(!FRecent.Sets.isEmpty());
}

void TRecentMenu::Store(const std::function<void(TRecentFiles &)> &change) {
    // Made to what the store holds now, so that what other instances added stays. Losing the
    // list is no reason to interrupt the user: a failed save is dropped.
    FRecent = UpdateRecentFiles(FStoreFile, FRecent, change);
}

void TRecentMenu::Opened(const QStringList &files) {
    if (files.isEmpty())
        return;
    Store([&files](TRecentFiles &recent) { recent.Add(NativeFileNames(files)); });
    Rebuild();
}

QString TRecentMenu::OpenFolder(const QString &fallback) const {
    return !FRecent.OpenFolder.isEmpty() && QFileInfo(FRecent.OpenFolder).isDir()
               ? FRecent.OpenFolder
               : fallback;
}

QString TRecentMenu::SaveName(const QString &suggested) const {
    if (FRecent.SaveFolder.isEmpty() || !QFileInfo(FRecent.SaveFolder).isDir())
        return suggested;
    return QDir(FRecent.SaveFolder).filePath(QFileInfo(suggested).fileName());
}

void TRecentMenu::OpenedFrom(const QString &folder) {
    if (folder.isEmpty() || folder == FRecent.OpenFolder)
        return;
    Store([&folder](TRecentFiles &recent) { recent.OpenFolder = folder; });
}

void TRecentMenu::SavedIn(const QString &folder) {
    if (folder.isEmpty() || folder == FRecent.SaveFolder)
        return;
    Store([&folder](TRecentFiles &recent) { recent.SaveFolder = folder; });
}
