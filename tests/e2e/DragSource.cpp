#include "DragSource.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>

namespace {
constexpr QSize SourceSize(200, 120);
} // namespace

TDragSource::TDragSource(const QList<QUrl> &urls, QWidget *parent)
    : QWidget(parent)
    , FUrls(urls) {
    setWindowTitle(QStringLiteral("vireon-e2e drag source"));
    resize(SourceSize);
}

void TDragSource::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    auto *data = new QMimeData;
    data->setUrls(FUrls);
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // exec() runs the whole drag; the test moves the pointer and releases the button meanwhile.
    // The target fetches the dropped data from this process after the drop, so the source stays
    // until it is told to end; the line below tells the test how the drag ended.
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    std::printf("drop action: %s\n", action == Qt::CopyAction ? "copy" : "refused");
    std::fflush(stdout);
}

void TDragSource::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::yellow);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("drag source"));
}
