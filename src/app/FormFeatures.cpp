#include "FormFeatures.h"

#include "FollowReload.h"
#include "Geodesy.h"
#include "PlotActions.h"
#include "PlotViewControl.h"
#include "PolarImage.h"
#include "ScaleChoices.h"
#include "SiteChoices.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>

TFormFeatures MakeFormFeatures(TFormVireon *form, const TFormFeatures::TControls &controls,
                               const TFormFeatures::THooks &hooks) {
    QWidget *window = controls.Window;
    TFormFeatures features;
    // The plot takes focus (after the tab control), so its context menu opens by keyboard too.
    features.PlotActions = new TPlotActions(form, controls.Plot);
    // The follower reloads through the same door as every other trigger.
    const auto door = [gated = hooks.Gated, reload = hooks.Reload](
                          const QString &text, const std::function<bool()> &showError) {
        gated([&] {
            try {
                reload(text);
            } catch (...) {
                if (showError())
                    throw;
            }
        });
    };
    // After the plot's actions.
    features.FollowReload = new TFollowReload(window, controls.Plot, controls.RawData, door,
                                              {hooks.FileListText, hooks.MouseMoved});
    // Redrawn as every other choice of the window redraws it: a reload of the set.
    features.ScaleChoices =
        new TScaleChoices(window, controls.Plot,
                          [reload = hooks.Reload, text = hooks.FileListText] { reload(text()); });
    features.PlotView = new TPlotViewControl(controls.Plot, controls.Readout,
                                             {hooks.ShownGeometry, hooks.Redraw, hooks.Units});
    features.SiteChoices = new TSiteChoices(window, controls.Plot, controls.UnitsBox, hooks.Redraw);
    features.PlotView->GroundLength = [site = features.SiteChoices, units = hooks.Units](
                                          QPointF from, QPointF to) -> std::optional<QString> {
        if (const auto chosen = site->Site())
            return PlotLineGroundText(*chosen, from, to, units());
        return std::nullopt;
    };
    return features;
}
