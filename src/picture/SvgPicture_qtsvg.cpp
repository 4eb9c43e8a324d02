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

QByteArray PictureSvg(const TPlotScene &scene) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size = PictureSize(scene);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(SvgDpi);
    generator.setTitle(QStringLiteral("Polar plot"));
    QPainter painter(&generator);
    PaintPicture(painter, scene);
    painter.end();
    return bytes;
}
