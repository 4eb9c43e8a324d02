// The receiver's site and the map in the plot's context menu: the site asked for and checked, the
// readout's position on the ground, the units box's hint, the map under the plot, the outlines
// saved for GIS, and both kept in the settings key across a restart.

#include "FormFixture.h"
#include "PictureFile.h"
#include "PlotActions.h"
#include "PlotViewControl.h"
#include "PolarImage.h"
#include "RegistryVariables.h"
#include "SettingsLocation.h"
#include "SettingsSandbox.h"
#include "SiteChoices.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Runs `action`, answering each site dialog it opens with the next of `answers` (a null string
// cancels it) and closing each message box, whose texts are returned.
QStringList AnswerSiteDialogs(const std::function<void()> &action, QStringList answers) {
    QStringList messages;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
            messages.append(box->text());
            box->accept();
        } else if (auto *dialog = qobject_cast<QInputDialog *>(modal);
                   dialog && dialog->isVisible()) {
            const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
            if (answer.isNull()) {
                dialog->reject();
            } else {
                dialog->setTextValue(answer);
                dialog->accept();
            }
        }
    });
    watch.start();
    action();
    return messages;
}

// The readout and the position above it for the mouse at (x, y).
QString Readout(const TFormFixture &f, int x, int y) {
    f.Form->ImagePolarPlotMouseMove(x, y);
    return f.text("LabelMouse") + QLatin1Char('|') + f.text("LabelPosition");
}

} // namespace

class TestSiteChoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void siteAskedForAndChecked();
    void mapUnderThePlot();
    void outlinesSavedForGis();
    void measuringLineOnTheGround();
    void keptAcrossARestart();

private:
    std::unique_ptr<TSettingsSandbox> FSandbox;
    TTestFiles FFiles;
    QString FRx;
};

void TestSiteChoices::initTestCase() {
    if (!TSettingsSandbox::Available())
        QSKIP("the native settings store here is not a file that can be moved aside");
    FSandbox = std::make_unique<TSettingsSandbox>();
    InitRegistryVariables(QStringLiteral("tst_sitechoices"));
    TFileRecord record = TTestFiles::uniform(150.0);
    for (int b = 0; b < BearingCount; ++b)
        record.Ranges[std::size_t(b)] = 120.0 + 50.0 * std::abs(std::sin(b * 0.04));
    FRx = FFiles.write(QStringLiteral("rx.bin"), {record});
}

void TestSiteChoices::cleanupTestCase() {
    FSandbox.reset();
}

void TestSiteChoices::siteAskedForAndChecked() {
    TFormFixture f({FRx});
    auto *units = f.child<QCheckBox>("CheckBoxUnits");
    const QString designHint = units->toolTip();
    const QImage designed = f.plotPicture();
    auto *image = f.child("ImagePolarPlot");
    const QPoint north(image->width() / 2, image->height() / 4);
    const QString plainReadout = Readout(f, north.x(), north.y());
    QVERIFY2(plainReadout.endsWith(QLatin1Char('|')), qPrintable(plainReadout));

    // A bad answer is refused with its reason and asked again; a cancel keeps no site.
    const QStringList refused =
        AnswerSiteDialogs([&] { f.plotAction(QStringLiteral("ActionSite"))->trigger(); },
                          {QStringLiteral("95, 4.9"), QString()});
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().contains(QStringLiteral("latitude 95")), qPrintable(refused.first()));
    QCOMPARE(units->toolTip(), designHint);
    QCOMPARE(Readout(f, north.x(), north.y()), plainReadout);

    const QStringList none =
        AnswerSiteDialogs([&] { f.plotAction(QStringLiteral("ActionSite"))->trigger(); },
                          {QStringLiteral("52°22'12\"N 4°54'E")});
    QVERIFY(none.isEmpty());
    auto *choices = f.Form->findChild<TSiteChoices *>();
    QVERIFY(choices->Site());
    QVERIFY(qAbs(choices->Site()->Latitude - 52.37) < 1e-9);
    // A site alone draws nothing new: the map is a choice of its own.
    QCOMPARE(f.plotPicture(), designed);

    // The position is added above the readout: north of the site at the plotted range, on the
    // site's meridian; it goes when the mouse leaves.
    const QString readout = Readout(f, north.x(), north.y());
    QVERIFY2(readout.startsWith(plainReadout), qPrintable(readout));
    QVERIFY2(readout.endsWith(QStringLiteral("\u00B0 N  4.9000\u00B0 E")), qPrintable(readout));
    auto *position = f.child<QLabel>("LabelPosition");
    QVERIFY(position->isVisible());
    QVERIFY(position->geometry().bottom() < f.child("LabelMouse")->geometry().top());
    f.Form->ImagePolarPlotMouseLeave();
    QVERIFY(position->text().isEmpty());
    // The units box says what a unit is on the ground, for the unit it shows.
    QVERIFY(units->toolTip().startsWith(designHint));
    QVERIFY2(units->toolTip().contains(QStringLiteral("1 nm = 1,852 m")),
             qPrintable(units->toolTip()));
    units->click();
    QVERIFY2(units->toolTip().contains(QStringLiteral("1 km = 1,000 m")),
             qPrintable(units->toolTip()));
    units->click();

    // An empty answer takes the site away again.
    AnswerSiteDialogs([&] { f.plotAction(QStringLiteral("ActionSite"))->trigger(); },
                      {QStringLiteral(" ")});
    QVERIFY(!choices->Site());
    QCOMPARE(units->toolTip(), designHint);
}

void TestSiteChoices::mapUnderThePlot() {
    TFormFixture f({FRx});
    auto *choices = f.Form->findChild<TSiteChoices *>();
    choices->SetSite(std::nullopt);
    const QImage designed = f.plotPicture();
    QAction *map = f.plotAction(QStringLiteral("ActionMap"));
    QVERIFY(map->isCheckable());
    QVERIFY(!map->isChecked());
    // Without a site the map asks for one; cancelled, it stays off.
    AnswerSiteDialogs([&] { map->trigger(); }, {QString()});
    QVERIFY(!map->isChecked());
    QCOMPARE(f.plotPicture(), designed);
    // Given one, the coast is drawn under the plot.
    AnswerSiteDialogs([&] { map->trigger(); }, {QStringLiteral("53.0, 4.8")});
    QVERIFY(map->isChecked());
    QVERIFY(f.plotPicture() != designed);
    map->trigger();
    QCOMPARE(f.plotPicture(), designed);
    map->trigger();
    QVERIFY(f.plotPicture() != designed);
    map->trigger();
}

void TestSiteChoices::outlinesSavedForGis() {
    TFormFixture f({FRx});
    auto *choices = f.Form->findChild<TSiteChoices *>();
    auto *actions = f.Form->findChild<TPlotActions *>();
    const QString name = FFiles.path(QStringLiteral("rx.geojson"));
    choices->SetSite(std::nullopt);
    try {
        actions->SavePlot(name);
        QFAIL("saved without a site");
    } catch (const TPictureError &error) {
        QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("\"Site…\"")));
    }
    QVERIFY(!QFile::exists(name));
    choices->SetSite(TGeoSite{-33.92, 18.42});
    actions->SavePlot(name);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray features =
        QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("features")).toArray();
    QCOMPARE(features.size(), 1);
    const QJsonObject properties =
        features[0].toObject().value(QLatin1String("properties")).toObject();
    QCOMPARE(properties.value(QLatin1String("name")).toString(), QStringLiteral("rx.bin"));
    QCOMPARE(properties.value(QLatin1String("drawn")).toString(), QStringLiteral("latest record"));
    actions->SavePlot(FFiles.path(QStringLiteral("rx.kml")));
    QVERIFY(QFile(FFiles.path(QStringLiteral("rx.kml"))).size() > 1000);
    choices->SetSite(std::nullopt);
}

void TestSiteChoices::measuringLineOnTheGround() {
    // The window's measuring line tells its ground length with a site, in the units shown.
    TFormFixture f({FRx});
    auto *choices = f.Form->findChild<TSiteChoices *>();
    auto *view = f.Form->findChild<TPlotViewControl *>(QStringLiteral("PlotViewControl"));
    QVERIFY(view && view->GroundLength);
    choices->SetSite(std::nullopt);
    QCOMPARE(view->GroundLength(QPointF(100, 0), QPointF(-100, 0)), std::optional<QString>());
    choices->SetSite(TGeoSite{52.37, 4.90});
    QCOMPARE(view->GroundLength(QPointF(100, 0), QPointF(-100, 0)),
             std::optional<QString>(QStringLiteral("ground: 200.0 nm")));
    f.child<QCheckBox>("CheckBoxUnits")->setChecked(false);
    QCOMPARE(view->GroundLength(QPointF(0, 50), QPointF(0, 0)),
             std::optional<QString>(QStringLiteral("ground: 50.0 km")));
    choices->SetSite(std::nullopt);
}

void TestSiteChoices::keptAcrossARestart() {
    {
        TFormFixture f({FRx});
        auto *choices = f.Form->findChild<TSiteChoices *>();
        choices->SetSite(TGeoSite{-33.9249, 18.4241});
        f.plotAction(QStringLiteral("ActionMap"))->trigger();
    }
    const auto key = OpenSettingsKey(SettingsRoot, MakerSegment, ExecutableBaseName);
    QCOMPARE(key->value(QStringLiteral("SiteSet")).toInt(), 1);
    QCOMPARE(key->value(QStringLiteral("SiteLatitude")).toInt(), -339249000);
    QCOMPARE(key->value(QStringLiteral("SiteLongitude")).toInt(), 184241000);
    QCOMPARE(key->value(QStringLiteral("Map")).toInt(), 1);
    {
        TFormFixture f({FRx});
        auto *choices = f.Form->findChild<TSiteChoices *>();
        QVERIFY(choices->Site());
        QVERIFY(qAbs(choices->Site()->Latitude + 33.9249) < 1e-9);
        QVERIFY(qAbs(choices->Site()->Longitude - 18.4241) < 1e-9);
        QVERIFY(f.plotAction(QStringLiteral("ActionMap"))->isChecked());
        QVERIFY(choices->MapShown());
    }
}

QTEST_MAIN(TestSiteChoices)
#include "tst_sitechoices.moc"
