#pragma once

#include "FileFollower.h"
#include "FollowErrors.h"
#include "RegistryInteger.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAbstractScrollArea;

// The message when a set is followed only in part, naming the limit that was met.
QString CannotFollowAllText(TFollowShortfall shortfall, TWatchRefusal refusal, int watchLimit);

class QAction;
class QWidget;
class TPolarImage;

// Keeps the window live: when a listed file changes on disk, the whole set is reloaded through
// ProcessFileList, exactly as the window's own triggers reload it, once the change has settled.
// The Raw Data page stays where it was scrolled when its file only grew, and the mouse readout
// is brought up to date for the new scale.
//
// A reload that follows the disk never stacks message boxes: it waits while any modal window is
// open, and a message already shown for a file is not shown again until that file has been read
// without error once or the user reloads. Reloads the user asks for show every error as before.
//
// "Follow file changes" in the plot's context menu turns it off and on; the choice is kept in the
// program's settings key as "FollowFileChanges" (1 on, the default; 0 off).
class TFollowReload : public QObject {
    Q_OBJECT

public:
    // The window's door for reloads: reloads `text` unless another reload is running, in which
    // case it is made up for afterwards. An error of the reload reaches the user when
    // `showError` says so, which it is asked before any box comes up.
    using TReloadDoor =
        std::function<void(const QString &text, const std::function<bool()> &showError)>;

    // What else the follower asks of the window: the set's text form, and the readout brought
    // up to date for the mouse at (x, y) over the plot.
    struct TWindowHooks {
        std::function<QString()> FileListText;
        std::function<void(int x, int y)> MouseMoved;
    };

    // `window` parents the follower and its messages.
    TFollowReload(QWidget *window, TPolarImage *plot, QAbstractScrollArea *rawData,
                  TReloadDoor door, TWindowHooks hooks);
    ~TFollowReload() override;
    Q_DISABLE_COPY_MOVE(TFollowReload)

    // Hooks of the window's reload. Reloading() is called by every reload with the set it is
    // about to read; Read() runs the reading of one file of it, letting its error pass.
    void Reloading(const QStringList &files);
    void Read(const QString &file, const std::function<void()> &read);

    QAction *action() const { return FAction; }
    TFileFollower &follower() { return FFollower; }

Q_SIGNALS:
    // A reload that followed the disk has ended, with or without error.
    void Reloaded();
    // A change waits because a modal window is open.
    void HeldBack();

private:
    void SetFollowing(bool on);
    void FollowReload();
    void KeepView(int vertical, int verticalMaximum, int horizontal);
    void TellCannotFollowAll();

    QWidget *FWindow;
    TReloadDoor FDoor;
    TWindowHooks FHooks;
    QPointer<TPolarImage> FPlot;
    QPointer<QAbstractScrollArea> FRawData;
    TFileFollower FFollower;
    TFollowErrors FErrors;
    TRegistryInteger FSetting;
    QAction *FAction = nullptr;
    QPoint FMouse;
    bool FMouseOverPlot = false;
    bool FFollowing = false; // inside a reload of our own
    bool FNewError = true;   // the error of the current reload is news to the user
    bool FToldCannotFollowAll = false;
};
