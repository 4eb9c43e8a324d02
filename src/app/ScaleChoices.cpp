/*
 * Builds three checkable plot context-menu actions, each tied to one stored integer setting.
 * Toggling one updates its setting and redraws through the caller's function. The destructor saves
 * the three settings together, and Marks() reads the actions' checked states, not the settings.
 */
#include "ScaleChoices.h"

#include "ErrorHandler.h"
#include "PolarImage.h"

#include <QAction>

TScaleChoices::TScaleChoices(QWidget *window, TPolarImage *plot, std::function<void()> redraw)
    : QObject(window)
    , FWindow(window)
    , FRedraw(std::move(redraw))
    , FFitRings(QStringLiteral("FitRings"), 0)
    , FRangeLabels(QStringLiteral("RangeLabels"), 0)
    , FBearingMarks(QStringLiteral("BearingMarks"), 0) {
    setObjectName(QStringLiteral("ScaleChoices"));
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    FitRingsAction = MakeChoice(tr("Rings that fit"), "ActionFitRings", FFitRings);
    RangeLabelsAction = MakeChoice(tr("Range labels"), "ActionRangeLabels", FRangeLabels);
    BearingMarksAction = MakeChoice(tr("Bearing marks"), "ActionBearingMarks", FBearingMarks);
    // With ActionsContextMenu the plot's context menu is its action list, so the separator sets
    // these apart from actions already added.
    plot->setContextMenuPolicy(Qt::ActionsContextMenu);
    plot->addActions({separator, FitRingsAction, RangeLabelsAction, BearingMarksAction});
}

TScaleChoices::~TScaleChoices() {
    // One write for the three.
    TRegistryInteger::SaveValues({&FFitRings, &FRangeLabels, &FBearingMarks});
}

QAction *TScaleChoices::MakeChoice(const QString &text, const char *objectName,
                                   TRegistryInteger &setting) {
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setCheckable(true);
    // Checked before the connection is made, so loading the stored state neither writes it back
    // nor redraws.
    action->setChecked(setting.Value != 0);
    // The setting is captured by reference; it is a member, so it outlives the connection, which
    // ends with this object.
    connect(action, &QAction::toggled, this, [this, &setting](bool on) {
        setting.Set(on ? 1 : 0);
        RunHandler(FWindow, FRedraw);
    });
    return action;
}

TScaleMarks TScaleChoices::Marks(const QString &units) const {
    TScaleMarks marks;
    marks.FitRings = FitRingsAction->isChecked();
    marks.RangeLabels = RangeLabelsAction->isChecked();
    marks.BearingMarks = BearingMarksAction->isChecked();
    marks.Units = units;
    return marks;
}
