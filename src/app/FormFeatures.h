#pragma once

#include "PlotGeometry.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QAbstractScrollArea;
class QLabel;
class QWidget;
class TFollowReload;
class TFormVireon;
class TPlotActions;
class TPlotViewControl;
class TPolarImage;
class TScaleChoices;
class TSiteChoices;

// The window's capabilities beyond its design: the plot's actions, the follower, the scale
// choices, zoom and pan, and the receiver's site. They are made on the window's controls, wired to
// each other, and reach the window only through the hooks they are given.
struct TFormFeatures {
    struct TControls {
        QWidget *Window; // parents the capabilities and their messages
        TPolarImage *Plot;
        QAbstractScrollArea *RawData;
        QLabel *Readout;
        QAbstractButton *UnitsBox;
    };
    struct THooks {
        // Runs a handler through the window's reload gate and error handler.
        std::function<void(const std::function<void()> &handler)> Gated;
        std::function<void(const QString &text)> Reload; // the reload of a file set's text form
        std::function<QString()> FileListText;
        std::function<void(int x, int y)> MouseMoved; // the readout for the mouse at (x, y)
        std::function<void()> Redraw;                 // the plot of the records read, guarded
        std::function<TPlotGeometry()> ShownGeometry; // scale and centre of the plot on screen
        std::function<QString()> Units;               // the unit label of the ranges
    };

    TPlotActions *PlotActions = nullptr;
    TFollowReload *FollowReload = nullptr; // reloads when a listed file changes on disk
    TScaleChoices *ScaleChoices = nullptr; // rings that fit, range labels, bearing marks
    TPlotViewControl *PlotView = nullptr;  // zoom, pan and the measuring line
    TSiteChoices *SiteChoices = nullptr;   // the receiver's site and the map
};

TFormFeatures MakeFormFeatures(TFormVireon *form, const TFormFeatures::TControls &controls,
                               const TFormFeatures::THooks &hooks);
