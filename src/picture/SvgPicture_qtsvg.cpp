/*
 * Renders a picture as SVG into a byte array. PaintedSvg points a QSvgGenerator at an in-memory
 * buffer, with size and view box equal so one user unit is one pixel, and hands a painter to the
 * caller's drawing function. PictureSvg feeds it the plot scene's size and painting, and
 * SvgAvailable always returns true.
 */
#include "PictureFile.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace {
constexpr int SvgDpi = 96; // one SVG user unit per pixel of the picture
} // namespace

bool SvgAvailable() {
    return true;
}

QByteArray PaintedSvg(QSize size, const QString &title,
                      const std::function<void(QPainter &)> &paint) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(SvgDpi);
    generator.setTitle(title);
    QPainter painter(&generator);
    paint(painter);
    // Ending the painter makes the generator finish the document in the buffer before the bytes
    // are returned.
    painter.end();
    return bytes;
}

QByteArray PictureSvg(const TPlotScene &scene) {
    return PaintedSvg(PictureSize(scene), QStringLiteral("Polar plot"),
                      [&scene](QPainter &painter) { PaintPicture(painter, scene); });
}
