/*
 * Turns mouse, wheel and key input on the polar plot into a zoom-and-pan view and a measuring
 * line. The control holds the current view (FView) and the one last handed out for drawing
 * (FDrawnView). Every change goes through SetView, which redraws through the hooks and emits
 * ViewChanged. Conversions between pixels and plot points use the hooks' ShownGeometry, and
 * nothing is zoomed, panned or measured while that geometry is unusable. TMeasureOverlay is a
 * see-through child sized to the plot that reads the line's ends from the control and draws them.
 */
#include "PlotViewControl.h"

#include "PolarImage.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

// This is Qt's angleDelta unit: a standard notch reports 120, so one notch zooms by exactly
// ZoomStep.
constexpr double WheelNotch = 120.0; // eighths of a degree in one notch
const QColor MeasureColour = QColor(64, 64, 64);
constexpr int MeasureEndRadius = 3;
constexpr int MeasureTextGap = 6;

} // namespace

// The measuring line over the plot, in logical pixels; lets the mouse through.
class TMeasureOverlay : public QWidget {
public:
    TMeasureOverlay(QWidget *plot, const TPlotViewControl &control,
                    std::function<TPlotGeometry()> shownGeometry)
        : QWidget(plot)
        , FControl(control)
        , FShownGeometry(std::move(shownGeometry)) {
        setObjectName(QStringLiteral("MeasureOverlay"));
        setAccessibleName(QStringLiteral("Measuring line"));
        // Transparent to the mouse, so presses, drags and the wheel still reach the plot and the
        // control's event filter.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(plot->rect());
        hide(); // shown with a line only
    }

    // Shown while there is a line, with its text for screen readers.
    void Follow() {
        setVisible(FControl.Measuring());
        setAccessibleDescription(FControl.MeasureText());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (!FControl.Measuring())
            return;
        const TPlotGeometry shown = FShownGeometry();
        const QPointF from = PixelOf(FControl.MeasureFrom(), shown);
        const QPointF to = PixelOf(FControl.MeasureTo(), shown);
        // A sum that is not finite means an end has no pixel in this geometry, so nothing is
        // drawn.
        if (!std::isfinite(from.x() + from.y() + to.x() + to.y()))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(MeasureColour, 1.5));
        painter.drawLine(from, to);
        painter.drawEllipse(from, MeasureEndRadius, MeasureEndRadius);
        painter.drawEllipse(to, MeasureEndRadius, MeasureEndRadius);
        // The text beside the line's end, kept within the plot.
        const QString text = FControl.MeasureText();
        const QFontMetrics metrics(font());
        QRect box = metrics.boundingRect(text).adjusted(-2, -1, 2, 1);
        box.moveTopLeft(to.toPoint() + QPoint(MeasureTextGap, MeasureTextGap));
        // A box past the right edge flips to the left of the end, and one past the bottom flips
        // above it.
        if (box.right() > width())
            box.moveRight(int(to.x()) - MeasureTextGap);
        if (box.bottom() > height())
            box.moveBottom(int(to.y()) - MeasureTextGap);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(box, Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    }

private:
    const TPlotViewControl &FControl;
    std::function<TPlotGeometry()> FShownGeometry;
};

TPlotViewControl::TPlotViewControl(TPolarImage *plot, QLabel *readout, THooks hooks)
    : QObject(plot)
    , FPlot(plot)
    , FReadout(readout)
    , FHooks(std::move(hooks)) {
    setObjectName(QStringLiteral("PlotViewControl"));
    // The overlay shares the ShownGeometry hook, so the line it draws sits on the same pixels the
    // control converts from.
    FOverlay = new TMeasureOverlay(plot, *this, FHooks.ShownGeometry);
    const auto make = [this](const QString &text, const char *name, const QList<QKeySequence> &keys,
                             void (TPlotViewControl::*slot)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Both Plus and Equal zoom in, so the unshifted key also works on layouts where + needs Shift.
    ZoomInAction = make(tr("Zoom in"), "ActionZoomIn",
                        {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                         QKeySequence(QKeySequence::ZoomIn)},
                        &TPlotViewControl::ZoomIn);
    ZoomOutAction = make(tr("Zoom out"), "ActionZoomOut",
                         {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)},
                         &TPlotViewControl::ZoomOut);
    ResetViewAction = make(tr("Reset view"), "ActionResetView",
                           {QKeySequence(Qt::CTRL | Qt::Key_0)}, &TPlotViewControl::ResetView);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    // Live while the plot is shown, as its menu's other items.
    plot->setContextMenuPolicy(Qt::ActionsContextMenu);
    plot->addActions({separator, ZoomInAction, ZoomOutAction, ResetViewAction});
    plot->installEventFilter(this);
}

TPlotViewControl::~TPlotViewControl() = default;

// Called for a redraw: the view handed out here becomes the drawn one, which Design converts
// through.
TPlotView TPlotViewControl::Drawing() {
    FDrawnView = FView;
    return FView;
}

bool TPlotViewControl::Usable() const {
    const TPlotGeometry shown = FHooks.ShownGeometry();
    // A zero centre, or a scale that is not positive or not finite, means no usable plot is shown.
    // Zooming, panning and measuring then do nothing.
    return shown.CentreX != 0.0 && shown.CentreY != 0.0 && shown.ScaleX > 0.0 &&
           shown.ScaleY > 0.0 && std::isfinite(shown.ScaleX) && std::isfinite(shown.ScaleY);
}

TPlotGeometry TPlotViewControl::Design() const {
    // From the view the plot on screen was drawn with, even while a newer one waits to be drawn.
    return DesignGeometry(FHooks.ShownGeometry(), FDrawnView);
}

void TPlotViewControl::SetView(const TPlotView &view) {
    // Only zoom and focus are compared, so a view equal in both causes no redraw and no signal.
    if (view.Zoom == FView.Zoom && view.Focus == FView.Focus)
        return;
    FView = view;
    FHooks.Redraw();
    FOverlay->update();
    // The line's ends are plot points, so a new view moves them on screen, and the overlay and
    // readout follow again.
    if (FMeasured)
        ShowMeasure();
    Q_EMIT ViewChanged();
}

void TPlotViewControl::ZoomAbout(QPointF pixel, double factor) {
    if (Usable())
        SetView(ZoomedAbout(FView, Design(), pixel, factor));
}

void TPlotViewControl::ZoomIn() {
    // The plot's centre in logical pixels is the fixed point; for example, a 400x300 plot zooms
    // about (200, 150).
    ZoomAbout(QPointF(FPlot->width(), FPlot->height()) / 2.0, ZoomStep);
}

void TPlotViewControl::ZoomOut() {
    ZoomAbout(QPointF(FPlot->width(), FPlot->height()) / 2.0, 1.0 / ZoomStep);
}

void TPlotViewControl::ResetView() {
    SetView(TPlotView());
}

void TPlotViewControl::PanBy(QPointF pixels) {
    if (Usable() && !pixels.isNull())
        SetView(Panned(FView, Design(), pixels));
}

void TPlotViewControl::Measure(QPointF fromPixel, QPointF toPixel) {
    if (!Usable())
        return;
    const TPlotGeometry shown = FHooks.ShownGeometry();
    // Both ends are stored as plot points rather than pixels, so they stay on the same spot
    // through later zooms and pans.
    FFrom = PlotPointAt(fromPixel, shown);
    FTo = PlotPointAt(toPixel, shown);
    FMeasured = true;
    ShowMeasure();
}

void TPlotViewControl::ClearMeasure() {
    if (!FMeasured)
        return;
    FMeasured = false;
    FOverlay->Follow();
}

QString TPlotViewControl::MeasureText() const {
    if (!FMeasured)
        return {};
    QString text = ::MeasureText(FFrom, FTo, FHooks.Units());
    // The ground length is added only when a hook is set and that hook returns a value for these
    // two points.
    if (GroundLength)
        if (const auto ground = GroundLength(FFrom, FTo))
            text += QStringLiteral("  ") + *ground;
    return text;
}

void TPlotViewControl::ShowMeasure() {
    FOverlay->Follow();
    if (!FReadout)
        return;
    FReadout->setText(MeasureText());
    FReadout->adjustSize();
}

bool TPlotViewControl::eventFilter(QObject *watched, QEvent *event) {
    if (watched != FPlot)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        // The overlay must cover the plot exactly, because it paints in the same pixel
        // coordinates.
        FOverlay->setGeometry(FPlot->rect());
        break;
    case QEvent::KeyPress:
        // Escape takes the measuring line away first.
        if (FMeasured && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            ClearMeasure();
            return true;
        }
        break;
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        if (delta == 0)
            break;
        // Fine-grained wheels zoom in proportion: a delta of 60 gives ZoomStep^0.5, and -120 zooms
        // out by one full step.
        ZoomAbout(wheel->position(), std::pow(ZoomStep, delta / WheelNotch));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Each mouse case decides for itself whether the plot also receives the event.
        return MouseEvent(event);
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool TPlotViewControl::MouseEvent(QEvent *event) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF at = mouse->position();
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Ends any drag, so moves before the release neither pan the reset view nor stretch a line
        // over it.
        FDrag = TDrag::None;
        ResetView();
        return true;
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        FLast = at;
        if (mouse->modifiers() & Qt::ControlModifier) {
            FDrag = TDrag::Measure;
            // Both ends start at the pressed point, so a click without moving leaves a zero-length
            // line.
            Measure(at, at);
        } else {
            FDrag = TDrag::Pan;
            ClearMeasure();
            FPlot->setCursor(Qt::ClosedHandCursor);
        }
        return false; // the plot still takes the focus
    case QEvent::MouseMove:
        if (FDrag == TDrag::Pan && (mouse->buttons() & Qt::LeftButton)) {
            // Each move pans by the step since the previous event, not since the press, because
            // the view already holds the earlier steps.
            const QPointF moved = at - FLast;
            FLast = at;
            PanBy(moved);
        } else if (FDrag == TDrag::Measure && (mouse->buttons() & Qt::LeftButton)) {
            // While the geometry is unusable the end is not moved, and the line keeps its last
            // end.
            if (Usable()) {
                FTo = PlotPointAt(at, FHooks.ShownGeometry());
                ShowMeasure();
            }
            return true; // the readout shows the line, not the point
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (FDrag == TDrag::Pan)
            FPlot->setCursor(Qt::CrossCursor);
        FDrag = TDrag::None;
        return false;
    default:
        return false;
    }
}
