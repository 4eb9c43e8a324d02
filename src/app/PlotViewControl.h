#pragma once

#include "PlotGeometry.h"
#include "PlotView.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class TMeasureOverlay;
class TPolarImage;

// Zoom, pan and the measuring line of the plot on screen. The mouse wheel zooms about the point
// under the mouse, a drag with the left button pans, Ctrl and a drag draws a measuring line whose
// length and bearing the readout shows, and a double-click brings back the design's scale.
// "Zoom in" (+), "Zoom out" (-) and "Reset view" (Ctrl+0) are in the plot's context menu. The
// view is not stored: every start shows the design's scale.
class TPlotViewControl : public QObject {
    Q_OBJECT

public:
    // What the control needs of the window.
    struct THooks {
        std::function<TPlotGeometry()> ShownGeometry; // scale and centre of the plot on screen
        std::function<void()> Redraw;                 // draws the plot again, with Drawing()
        std::function<QString()> Units;               // the unit label of the ranges
    };
    // The length on the ground of the line between two plot points (range units, x east, y
    // north), as a text such as "ground: 12.3 km"; nothing where none is known.
    using TGroundLength = std::function<std::optional<QString>(QPointF from, QPointF to)>;

    TPlotViewControl(TPolarImage *plot, QLabel *readout, THooks hooks);
    ~TPlotViewControl() override;
    Q_DISABLE_COPY_MOVE(TPlotViewControl)

    // The view to draw the plot with; the view on screen from then on.
    TPlotView Drawing();
    const TPlotView &View() const { return FView; }

    void ZoomAbout(QPointF pixel, double factor); // pixel in the plot's logical pixels
    void ZoomIn();                                // about the image's centre
    void ZoomOut();
    void ResetView();
    void PanBy(QPointF pixels);

    // The measuring line between two pixels of the plot as it is shown; it stays on the same
    // plot points when the view changes.
    void Measure(QPointF fromPixel, QPointF toPixel);
    void ClearMeasure();
    bool Measuring() const { return FMeasured; }
    QPointF MeasureFrom() const { return FFrom; }
    QPointF MeasureTo() const { return FTo; }
    // "Length: 12.3 nm  bearing: 45.0°", with the ground length when the hook gives one; empty
    // without a line.
    QString MeasureText() const;

    // Empty by default: no ground length.
    TGroundLength GroundLength;

    QAction *ZoomInAction = nullptr;
    QAction *ZoomOutAction = nullptr;
    QAction *ResetViewAction = nullptr;

Q_SIGNALS:
    void ViewChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Usable() const;
    TPlotGeometry Design() const;
    void SetView(const TPlotView &view);
    void ShowMeasure();
    bool MouseEvent(QEvent *event);

    TPolarImage *FPlot;
    QPointer<QLabel> FReadout;
    THooks FHooks;
    TMeasureOverlay *FOverlay = nullptr;
    TPlotView FView;
    TPlotView FDrawnView;
    enum class TDrag { None, Pan, Measure } FDrag = TDrag::None;
    QPointF FLast;
    bool FMeasured = false;
    QPointF FFrom; // plot points of the measuring line
    QPointF FTo;
};
