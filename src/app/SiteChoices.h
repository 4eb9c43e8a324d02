#pragma once

#include "GeoSite.h"
#include "PolarPlot.h"
#include "RegistryInteger.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QWidget;

// The receiver's site and the map, in the plot's context menu: "Site…" asks for the latitude and
// longitude, "Map" draws coastlines and borders under the plot around it. With a site the units
// box's hint says what a range unit is on the ground. Both are kept in the program's settings key
// as integers: "SiteSet" (1 with a site), "SiteLatitude" and "SiteLongitude" (in ten-millionths of
// a degree) and "Map" (1 on, 0 off, the default). Each change redraws the plot through `redraw`.
class TSiteChoices : public QObject {
    Q_OBJECT

public:
    TSiteChoices(QWidget *window, QWidget *plot, QAbstractButton *unitsBox,
                 std::function<void()> redraw);
    ~TSiteChoices() override;
    Q_DISABLE_COPY_MOVE(TSiteChoices)

    std::optional<TGeoSite> Site() const { return FSite; }
    bool MapShown() const;
    // Sets or clears the site, as the dialog does: kept, hinted and redrawn.
    void SetSite(const std::optional<TGeoSite> &site);

    // The map under the plot, when it is on and a site is set, for range units `units`.
    void Apply(TPlotOptions &options, const QString &units) const;

    QAction *SiteAction = nullptr;
    QAction *MapAction = nullptr;

private:
    void AskSite();
    void UpdateUnitsHint();

    QWidget *FWindow;
    QAbstractButton *FUnitsBox;
    QString FUnitsHint; // the box's own hint, without a site
    std::function<void()> FRedraw;
    std::optional<TGeoSite> FSite;
    TRegistryInteger FSiteSet;
    TRegistryInteger FLatitude;
    TRegistryInteger FLongitude;
    TRegistryInteger FMap;
};
