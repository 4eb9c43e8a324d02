#pragma once

#include "RegistryInteger.h"
#include "ScaleMarks.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QWidget;
class TPolarImage;

// The scale's choices in the plot's context menu: "Rings that fit", "Range labels" and "Bearing
// marks", each redrawing the plot (and so the picture that is copied, saved and printed). Each is
// kept in the program's settings key as an integer, 1 on and 0 off (the default): "FitRings",
// "RangeLabels" and "BearingMarks".
class TScaleChoices : public QObject {
    Q_OBJECT

public:
    // `window` parents the choices and shows their errors; `redraw` draws the plot again.
    TScaleChoices(QWidget *window, TPolarImage *plot, std::function<void()> redraw);
    ~TScaleChoices() override;
    Q_DISABLE_COPY_MOVE(TScaleChoices)

    // The choices as they stand, with the unit label the range captions end in.
    TScaleMarks Marks(const QString &units) const;

    QAction *FitRingsAction = nullptr;
    QAction *RangeLabelsAction = nullptr;
    QAction *BearingMarksAction = nullptr;

private:
    QAction *MakeChoice(const QString &text, const char *objectName, TRegistryInteger &setting);

    QWidget *FWindow;
    std::function<void()> FRedraw;
    TRegistryInteger FFitRings;
    TRegistryInteger FRangeLabels;
    TRegistryInteger FBearingMarks;
};
