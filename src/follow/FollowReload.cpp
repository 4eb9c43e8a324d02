/*
 * Joins a TFileFollower to the window's reload. The follower's Changed() leads to FollowReload(),
 * which passes the file list through the door. The window's reload then calls Reloading() and
 * Read(): the follower takes the new set, and TFollowErrors learns each file's outcome. FFollowing
 * marks a reload begun here. Outside such a reload, Reloading() clears the shown errors, so a
 * reload the user asks for shows everything. The action's check state drives both the follower and
 * the setting.
 */
#include "FollowReload.h"

#include "ErrorHandler.h"
#include "PolarImage.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollBar>

#include <new>

namespace {

const QString SettingName = QStringLiteral("FollowFileChanges");
const QString ActionText = QStringLiteral("Follow file changes");
const QString CannotFollowAllEnd =
    QStringLiteral(" The files not followed show their changes at the next reload.");

} // namespace

// Names the program's own limit when that was the cause, otherwise the system's reason. The limit
// is written with the locale's digit grouping.
QString CannotFollowAllText(TFollowShortfall shortfall, TWatchRefusal refusal, int watchLimit) {
    QString cause;
    if (shortfall == TFollowShortfall::WatchLimit) {
        cause = QStringLiteral("this program follows at most %1 files and folders at once.")
                    .arg(QLocale().toString(watchLimit));
    } else {
        switch (refusal) {
        case TWatchRefusal::NoMoreWatches:
            cause = QStringLiteral("the system allows no more watched files.");
            break;
        case TWatchRefusal::NoMoreWatchers:
            cause = QStringLiteral("the system allows no more programs watching files.");
            break;
        case TWatchRefusal::NoPermission:
            cause = QStringLiteral("some of them may not be watched (no permission).");
            break;
        case TWatchRefusal::Unknown:
            cause = QStringLiteral("the system would not watch some of them.");
            break;
        }
    }
    return QStringLiteral("Not every listed file can be followed: ") + cause + CannotFollowAllEnd;
}

TFollowReload::TFollowReload(QWidget *window, TPolarImage *plot, QAbstractScrollArea *rawData,
                             TReloadDoor door, TWindowHooks hooks)
    : QObject(window)
    , FWindow(window)
    , FDoor(std::move(door))
    , FHooks(std::move(hooks))
    , FPlot(plot)
    , FRawData(rawData)
    , FSetting(SettingName, 1) {
    setObjectName(QStringLiteral("FollowReload"));
    FAction = new QAction(ActionText, this);
    FAction->setObjectName(QStringLiteral("ActionFollowFileChanges"));
    FAction->setCheckable(true);
    FAction->setChecked(FSetting.Value != 0);
    // The follower starts in the state read from the setting.
    FFollower.setEnabled(FAction->isChecked());
    plot->setContextMenuPolicy(Qt::ActionsContextMenu);
    plot->addAction(FAction);

    connect(FAction, &QAction::toggled, this, &TFollowReload::SetFollowing);
    connect(&FFollower, &TFileFollower::Changed, this, &TFollowReload::FollowReload);
    connect(&FFollower, &TFileFollower::CannotFollowAll, this, &TFollowReload::TellCannotFollowAll);
    // The last mouse position is kept so the readout can be redrawn after a reload changes the
    // scale.
    connect(plot, &TPolarImage::MouseMove, this, [this](int x, int y) {
        FMouse = QPoint(x, y);
        FMouseOverPlot = true;
    });
    connect(plot, &TPolarImage::MouseLeave, this, [this] { FMouseOverPlot = false; });
}

TFollowReload::~TFollowReload() {
    // The action's final state is written back into the setting's value.
    FSetting.Value = FAction->isChecked() ? 1 : 0;
}

void TFollowReload::SetFollowing(bool on) {
    FSetting.Set(on ? 1 : 0);
    FFollower.setEnabled(on);
    // Whatever changed while nobody was looking.
    if (on && !FFollower.files().isEmpty())
        FFollower.schedule();
}

void TFollowReload::Reloading(const QStringList &files) {
    // A followed reload keeps the shown errors, so a file that stays broken stays quiet.
    if (!FFollowing)
        FErrors.Reset();
    FFollower.setFiles(files);
}

// A failure records the file's message and sets FNewError from whether it is news, then rethrows
// to the window. A success clears what was shown for the file.
void TFollowReload::Read(const QString &file, const std::function<void()> &read) {
    try {
        read();
    } catch (const std::bad_alloc &) {
        // bad_alloc is caught before std::exception, which it derives from, so it gets a fixed
        // message.
        FNewError = FErrors.Failed(file, QStringLiteral("Out of memory"));
        throw;
    } catch (const std::exception &error) {
        FNewError = FErrors.Failed(file, QString::fromUtf8(error.what()));
        throw;
    }
    FErrors.Good(file);
}

void TFollowReload::FollowReload() {
    // A reload inside a modal window's event loop could bring up a second box over the first.
    if (QApplication::activeModalWidget()) {
        // Put off, not dropped: the reload is tried again once the settling time passes.
        FFollower.schedule();
        Q_EMIT HeldBack();
        return;
    }
    const QString text = FHooks.FileListText();
    if (text.isEmpty())
        return;

    QScrollBar *vertical = FRawData ? FRawData->verticalScrollBar() : nullptr;
    QScrollBar *horizontal = FRawData ? FRawData->horizontalScrollBar() : nullptr;
    // Positions are taken before the reload. The old vertical maximum later tells whether the file
    // grew or shrank.
    const int top = vertical ? vertical->value() : 0;
    const int bottom = vertical ? vertical->maximum() : 0;
    const int left = horizontal ? horizontal->value() : 0;

    // True until Read() says otherwise, so an error that does not pass through Read() is still
    // shown.
    FNewError = true;
    FFollowing = true;
    // Clears the flag even if the door throws or never asks showError.
    const auto followed = qScopeGuard([this] { FFollowing = false; });
    FDoor(text, [this] {
        // Ended before any box comes up: a reload from within the box is the user's.
        FFollowing = false;
        return FNewError;
    });

    KeepView(top, bottom, left);
    // The readout is redrawn only while the mouse is still over a visible plot.
    if (FPlot && FPlot->isVisible() && FMouseOverPlot && FHooks.MouseMoved)
        FHooks.MouseMoved(FMouse.x(), FMouse.y());
    Q_EMIT Reloaded();
}

void TFollowReload::KeepView(int vertical, int verticalMaximum, int horizontal) {
    if (!FRawData)
        return;
    // A file that grew keeps its place; one that shrank was rewritten, and the view decides.
    QScrollBar *bar = FRawData->verticalScrollBar();
    // For example, the maximum was 500 with the top at 480. A new maximum of 620 puts the top back
    // at 480; one of 300 leaves the view where the reload put it.
    if (bar->maximum() >= verticalMaximum)
        bar->setValue(vertical);
    FRawData->horizontalScrollBar()->setValue(horizontal);
}

void TFollowReload::TellCannotFollowAll() {
    // Said once for this object's lifetime; later shortfalls pass silently.
    if (FToldCannotFollowAll)
        return;
    FToldCannotFollowAll = true;
    // Said once, and without stopping anything: the program goes on as before.
    const QString title =
        ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const QString text =
        CannotFollowAllText(FFollower.shortfall(), FFollower.refusal(), FFollower.watchLimit());
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, FWindow);
    box->setObjectName(QStringLiteral("MessageCannotFollowAll"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Non-modal, so activeModalWidget() does not see it and followed reloads are not held back
    // behind it.
    box->setWindowModality(Qt::NonModal);
    box->show();
}
