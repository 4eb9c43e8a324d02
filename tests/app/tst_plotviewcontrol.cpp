// Zoom, pan and the measuring line in the window: the wheel, the keys, a drag, Ctrl and a drag,
// a double-click and the context menu, with the readout, the legend and the picture that is
// shared following the view.

#include "FormFixture.h"
#include "PlotView.h"
#include "PlotViewControl.h"
#include "PolarImage.h"
#include "RegistryVariables.h"
#include "TestFiles.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace {

TPlotViewControl *ControlOf(const TFormFixture &f) {
    auto *control = f.Form->findChild<TPlotViewControl *>(QStringLiteral("PlotViewControl"));
    if (!control)
        qFatal("no PlotViewControl");
    return control;
}

void Wheel(QWidget *plot, QPoint at, int notches) {
    QWheelEvent wheel(at, plot->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &wheel);
}

void Mouse(QWidget *plot, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, plot->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(plot, &event);
}

void Drag(QWidget *plot, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(plot, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    Mouse(plot, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    Mouse(plot, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    Mouse(plot, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

// What the readout says for the mouse at `at`.
QString ReadoutAt(const TFormFixture &f, QWidget *plot, QPoint at) {
    Mouse(plot, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    return f.text("LabelMouse");
}

} // namespace

class TestPlotViewControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void wheelZoomsAboutTheMouse();
    void keysAndMenuZoomAndReset();
    void dragPansAndDoubleClickResets();
    void readoutInTheZoomedView();
    void measuringLine();

private:
    QTemporaryDir FSettings;
    TTestFiles FFiles;
    QString FA, FB;
};

void TestPlotViewControl::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FSettings.path());
    InitRegistryVariables(QStringLiteral("tst_plotviewcontrol"));
    FA = FFiles.write(QStringLiteral("a.bin"), {TTestFiles::uniform(150.0)});
    TFileRecord lobed = TTestFiles::uniform(40.0);
    for (int b = 30; b < 80; ++b)
        lobed.Ranges[std::size_t(b)] = 180.0;
    FB = FFiles.write(QStringLiteral("b.bin"), {lobed});
}

void TestPlotViewControl::wheelZoomsAboutTheMouse() {
    TFormFixture f({FA, FB});
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    TPlotViewControl *control = ControlOf(f);
    const QString legend = f.text("LabelBlue");
    const QImage designed = plot->picture();
    const double scale = f.Form->PlotGeometry().ScaleX;
    const QPoint at(plot->width() / 3, plot->height() * 2 / 3);
    const QString before = ReadoutAt(f, plot, at);
    QVERIFY(before.startsWith("Range: "));

    Wheel(plot, at, 2);
    QCOMPARE(control->View().Zoom, ZoomStep * ZoomStep);
    QCOMPARE(f.Form->PlotGeometry().ScaleX, scale * ZoomStep * ZoomStep);
    QVERIFY(plot->picture() != designed);
    // The point under the mouse keeps its range and bearing; the legend its extents.
    QCOMPARE(ReadoutAt(f, plot, at), before);
    QCOMPARE(f.text("LabelBlue"), legend);
    // The picture that is copied, saved and printed is drawn with the same view.
    QCOMPARE(f.Form->ShownPlot().Options.View.Zoom, control->View().Zoom);
    QCOMPARE(f.Form->ShownPlot().Options.View.Focus, control->View().Focus);

    Wheel(plot, at, -2);
    QVERIFY(control->View().IsDesign());
    QCOMPARE(plot->picture(), designed);
}

void TestPlotViewControl::keysAndMenuZoomAndReset() {
    TFormFixture f({FA});
    f.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    plot->setFocus(Qt::TabFocusReason);
    TPlotViewControl *control = ControlOf(f);
    const QImage designed = plot->picture();
    // The menu's items carry their keys, for the keyboard and for screen readers.
    QCOMPARE(control->ZoomInAction->shortcut(), QKeySequence(Qt::Key_Plus));
    QCOMPARE(control->ZoomOutAction->shortcut(), QKeySequence(Qt::Key_Minus));
    QCOMPARE(control->ResetViewAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    QVERIFY(plot->actions().contains(control->ResetViewAction));

    QTest::keyClick(plot, Qt::Key_Plus);
    QTest::keyClick(plot, Qt::Key_Plus);
    QCOMPARE(control->View().Zoom, ZoomStep * ZoomStep);
    // About the centre: the centre stays where it was.
    QVERIFY(control->View().Focus.manhattanLength() < 1e-9);
    QTest::keyClick(plot, Qt::Key_Minus);
    QCOMPARE(control->View().Zoom, ZoomStep);
    QTest::keyClick(plot, Qt::Key_0, Qt::ControlModifier);
    QVERIFY(control->View().IsDesign());
    QCOMPARE(plot->picture(), designed);

    control->ZoomInAction->trigger();
    QVERIFY(!control->View().IsDesign());
    control->ResetViewAction->trigger();
    QVERIFY(control->View().IsDesign());
    QCOMPARE(plot->picture(), designed);
}

void TestPlotViewControl::dragPansAndDoubleClickResets() {
    TFormFixture f({FA});
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    TPlotViewControl *control = ControlOf(f);
    const QImage designed = plot->picture();
    const TPlotGeometry before = f.Form->PlotGeometry();
    const QPoint from(plot->width() / 2 + 10, plot->height() / 2 - 20);
    const QPoint to = from + QPoint(-40, 25);
    const QPointF point = PlotPointAt(from, before);

    Drag(plot, from, to);
    // The plot point picked up now lies where the mouse let go.
    const TPlotGeometry after = f.Form->PlotGeometry();
    QVERIFY((PixelOf(point, after) - QPointF(to)).manhattanLength() < 1e-9);
    QCOMPARE(after.ScaleX, before.ScaleX);
    QVERIFY(plot->picture() != designed);
    QCOMPARE(control->View().Zoom, 1.0);

    Mouse(plot, QEvent::MouseButtonDblClick, to, Qt::LeftButton, Qt::LeftButton);
    Mouse(plot, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QVERIFY(control->View().IsDesign());
    QCOMPARE(plot->picture(), designed);
}

void TestPlotViewControl::readoutInTheZoomedView() {
    TFormFixture f({FA});
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    TPlotViewControl *control = ControlOf(f);
    control->ZoomAbout(QPointF(plot->width() * 0.7, plot->height() * 0.4), 3.0);
    control->PanBy(QPointF(-15, 30));
    const TPlotGeometry shown = f.Form->PlotGeometry();
    // The pixel of the point 100 due east of the centre reads 100 at 90 degrees.
    const QPointF east = PixelOf(QPointF(100.0, 0.0), shown);
    const QPoint pixel(qRound(east.x()), qRound(east.y()));
    const QString readout = ReadoutAt(f, plot, pixel);
    QVERIFY2(readout.startsWith("Range: 100.") || readout.startsWith("Range: 99."),
             qPrintable(readout));
    QVERIFY2(readout.contains("bearing: 90.") || readout.contains("bearing: 89."),
             qPrintable(readout));
}

void TestPlotViewControl::measuringLine() {
    TFormFixture f({FA});
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    TPlotViewControl *control = ControlOf(f);
    const QImage designed = plot->picture();
    const TPlotGeometry shown = f.Form->PlotGeometry();
    // From the point 30 west and 10 south of the centre to the one 10 east and 20 north.
    const QPointF from = PixelOf(QPointF(-30, -10), shown);
    const QPointF to = PixelOf(QPointF(10, 20), shown);
    Drag(plot, from.toPoint(), to.toPoint(), Qt::ControlModifier);
    QVERIFY(control->Measuring());
    QCOMPARE(plot->picture(), designed); // the view stays; the line lies over the plot
    // 50 long at 53.1 degrees, within a pixel's rounding.
    QVERIFY(std::abs(MeasureLength(control->MeasureFrom(), control->MeasureTo()) - 50.0) <
            2.0 / shown.ScaleX);
    const QString text = f.text("LabelMouse");
    QVERIFY2(text.startsWith("Length: ") && text.contains(" nm  bearing: "), qPrintable(text));
    QCOMPARE(text, control->MeasureText());
    auto *overlay = f.child("MeasureOverlay");
    QCOMPARE(overlay->size(), plot->size());
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->accessibleDescription(), text);

    // The line keeps its plot points when the view changes.
    const QPointF start = control->MeasureFrom();
    control->ZoomIn();
    QCOMPARE(control->MeasureFrom(), start);
    QCOMPARE(f.text("LabelMouse"), text);

    // With a site, the ground's length follows; none without.
    control->GroundLength = [](QPointF, QPointF) -> std::optional<QString> {
        return QStringLiteral("ground: 92.6 km");
    };
    QCOMPARE(control->MeasureText(), text + "  ground: 92.6 km");
    control->GroundLength = [](QPointF, QPointF) { return std::optional<QString>(); };
    QCOMPARE(control->MeasureText(), text);

    // Escape takes it away, as does a plain click.
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_Escape);
    QVERIFY(!control->Measuring());
    QCOMPARE(control->MeasureText(), QString());
    QVERIFY(!overlay->isVisible());
    Drag(plot, from.toPoint(), to.toPoint(), Qt::ControlModifier);
    QVERIFY(control->Measuring());
    Mouse(plot, QEvent::MouseButtonPress, to.toPoint(), Qt::LeftButton, Qt::LeftButton);
    Mouse(plot, QEvent::MouseButtonRelease, to.toPoint(), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!control->Measuring());
}

QTEST_MAIN(TestPlotViewControl)
#include "tst_plotviewcontrol.moc"
