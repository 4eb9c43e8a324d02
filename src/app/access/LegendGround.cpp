#include "LegendGround.h"

#include "Contrast.h"

#include <QEvent>
#include <QLabel>

TLegendGround::TLegendGround(QWidget *window, std::vector<QLabel *> labels)
    : QObject(window)
    , FWindow(window)
    , FLabels(std::move(labels)) {
    window->installEventFilter(this);
    apply();
}

void TLegendGround::apply() {
    const bool dark = IsDarkGround(FWindow->palette().color(QPalette::Window));
    for (QLabel *label : FLabels) {
        const QColor colour = label->palette().color(QPalette::WindowText);
        // Only the text colour is the label's own; everything else follows the window.
        QPalette palette;
        palette.setColor(QPalette::WindowText, colour);
        if (dark)
            palette.setColor(QPalette::Window, GroundFor(colour));
        label->setPalette(palette);
        label->setAutoFillBackground(dark);
    }
}

bool TLegendGround::eventFilter(QObject *watched, QEvent *event) {
    // The window's palette follows the application's only once the change has been handled.
    const QEvent::Type type = event->type();
    if (watched == FWindow && (type == QEvent::PaletteChange || type == QEvent::StyleChange ||
                               type == QEvent::ApplicationPaletteChange))
        QMetaObject::invokeMethod(this, &TLegendGround::apply, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}
