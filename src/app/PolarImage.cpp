/*
 * Draws the held image unscaled at the widget's top-left corner and passes mouse movement and
 * leaving on as signals. Positions are rounded to whole pixels before they are sent.
 */
#include "PolarImage.h"

#include <QMouseEvent>
#include <QPainter>

TPolarImage::TPolarImage(QWidget *parent)
    : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    // Tracking is on so that MouseMove is sent while no button is pressed.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TPolarImage::setPicture(QImage picture) {
    FPicture = std::move(picture);
    update();
}

void TPolarImage::paintEvent(QPaintEvent *) {
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, FPicture);
}

void TPolarImage::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    Q_EMIT MouseMove(pos.x(), pos.y());
    QWidget::mouseMoveEvent(event);
}

void TPolarImage::leaveEvent(QEvent *event) {
    Q_EMIT MouseLeave();
    QWidget::leaveEvent(event);
}
