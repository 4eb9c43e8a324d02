/*
 * Keeps the receiver's site and the map choice in the plot's context menu, backed by four integer
 * settings saved together on destruction. SetSite rewrites the site settings, the units hint and
 * the plot. The map is drawn only while its action is checked and a site exists. AskSite loops on
 * an input dialog, and unchecks the map when no site remains.
 */
#include "SiteChoices.h"

#include "Geodesy.h"
#include "MapLayer.h"

#include <QAbstractButton>
#include <QAction>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

#include <cmath>

namespace {

// Degrees are kept in ten-millionths (about a centimetre), which 32 bits hold to ±180.
constexpr double StoredPerDegree = 1.0e7;

// Rounds to the nearest ten-millionth: 4.90 degrees becomes 49000000, and ±180 gives ±1800000000,
// which fits in qint32.
qint32 Stored(double degrees) {
    return qint32(std::lround(degrees * StoredPerDegree));
}

// Gives no site unless the flag is exactly 1 and the decoded degrees lie within ±90 latitude and
// ±180 longitude; 523700000 decodes to 52.37.
std::optional<TGeoSite> StoredSite(qint32 set, qint32 latitude, qint32 longitude) {
    const TGeoSite site{latitude / StoredPerDegree, longitude / StoredPerDegree};
    if (set != 1 || std::abs(site.Latitude) > 90.0 || std::abs(site.Longitude) > 180.0)
        return std::nullopt;
    return site;
}

} // namespace

TSiteChoices::TSiteChoices(QWidget *window, QWidget *plot, QAbstractButton *unitsBox,
                           std::function<void()> redraw)
    : QObject(window)
    , FWindow(window)
    , FUnitsBox(unitsBox)
    , FUnitsHint(unitsBox->toolTip())
    , FRedraw(std::move(redraw))
    , FSiteSet(QStringLiteral("SiteSet"), 0)
    , FLatitude(QStringLiteral("SiteLatitude"), 0)
    , FLongitude(QStringLiteral("SiteLongitude"), 0)
    , FMap(QStringLiteral("Map"), 0) {
    setObjectName(QStringLiteral("SiteChoices"));
    FSite = StoredSite(FSiteSet.Value, FLatitude.Value, FLongitude.Value);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    SiteAction = new QAction(tr("Si&te…"), this);
    SiteAction->setObjectName(QStringLiteral("ActionSite"));
    MapAction = new QAction(tr("&Map"), this);
    MapAction->setObjectName(QStringLiteral("ActionMap"));
    MapAction->setCheckable(true);
    MapAction->setChecked(FMap.Value != 0);
    connect(SiteAction, &QAction::triggered, this, &TSiteChoices::AskSite);
    // Only FMap.Value changes here; it is written out with the other settings in the destructor.
    connect(MapAction, &QAction::toggled, this, [this](bool on) {
        FMap.Value = on ? 1 : 0;
        // A map needs a place on Earth: asked for at once.
        if (on && !FSite)
            AskSite();
        else
            FRedraw();
    });
    connect(unitsBox, &QAbstractButton::toggled, this, &TSiteChoices::UpdateUnitsHint);
    plot->addActions({separator, SiteAction, MapAction});
    UpdateUnitsHint();
}

TSiteChoices::~TSiteChoices() {
    TRegistryInteger::SaveValues({&FSiteSet, &FLatitude, &FLongitude, &FMap});
}

bool TSiteChoices::MapShown() const {
    return MapAction->isChecked() && FSite.has_value();
}

void TSiteChoices::SetSite(const std::optional<TGeoSite> &site) {
    FSite = site;
    // With no site all three settings are zeroed, and StoredSite reads a flag of 0 back as no
    // site.
    FSiteSet.Value = site ? 1 : 0;
    FLatitude.Value = site ? Stored(site->Latitude) : 0;
    FLongitude.Value = site ? Stored(site->Longitude) : 0;
    UpdateUnitsHint();
    FRedraw();
}

void TSiteChoices::Apply(TPlotOptions &options, const QString &units) const {
    // Without a shown map the caller's background is left as it is.
    if (MapShown())
        options.Background = MapBackground(*FSite, MetresPerRangeUnit(units));
}

void TSiteChoices::AskSite() {
    QString text = FSite ? SiteInputText(*FSite) : QString();
    // Repeats until cancel, an empty entry or a parsed site; the entered text is kept, so after a
    // warning the dialog reopens with it.
    for (;;) {
        bool ok = false;
        text = QInputDialog::getText(
            FWindow, tr("Site"),
            tr("The receiver's latitude and longitude, north and east positive:\n"
               "decimal degrees (52.37, 4.90) or degrees, minutes and seconds "
               "(52°22'12\"N 4°54'E).\nLeave it empty for no site."),
            QLineEdit::Normal, text, &ok);
        if (!ok)
            break;
        if (text.trimmed().isEmpty()) {
            // An empty entry clears the site, and the map is then unchecked below.
            SetSite(std::nullopt);
            break;
        }
        const TSiteParse parse = ParseSite(text);
        if (parse.Site) {
            SetSite(parse.Site);
            break;
        }
        QMessageBox::warning(FWindow, tr("Site"), parse.Error);
    }
    // A map without a site is not drawn: its choice goes with the site.
    if (!FSite && MapAction->isChecked()) {
        // The toggled handler is blocked, so the setting and the redraw are done here once,
        // directly.
        const QSignalBlocker blocker(MapAction);
        MapAction->setChecked(false);
        FMap.Value = 0;
        FRedraw();
    }
}

void TSiteChoices::UpdateUnitsHint() {
    if (!FSite) {
        FUnitsBox->setToolTip(FUnitsHint);
        return;
    }
    // A checked units box means nautical miles, an unchecked one kilometres.
    const QString units = FUnitsBox->isChecked() ? QStringLiteral("nm") : QStringLiteral("km");
    FUnitsBox->setToolTip(FUnitsHint + QStringLiteral("\nOn the ground: %1, at the site %2.")
                                           .arg(RangeUnitGroundText(units),
                                                PositionText(FSite->Latitude, FSite->Longitude)));
}
