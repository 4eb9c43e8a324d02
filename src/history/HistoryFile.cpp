#include "HistoryFile.h"

#include "PictureFile.h"

#include <QBuffer>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {
constexpr int SvgDpi = 96; // one SVG user unit per pixel

QByteArray ChartSvg(const THistoryChartScene &scene, QSize size) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(SvgDpi);
    generator.setTitle(QStringLiteral("History"));
    QPainter painter(&generator);
    PaintHistoryChart(painter, scene, size.width(), size.height());
    painter.end();
    return buffer.data();
}
} // namespace

void SaveHistoryChart(const QString &fileName, const THistoryChartScene &scene, QSize size) {
    const auto format = PictureFormatOf(fileName);
    if (!format)
        throw TPictureError(UnknownPictureFormatMessage(fileName));
    if (*format == TPictureFormat::Png) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintHistoryChart(painter, scene, size.width(), size.height());
        painter.end();
        SavePng(fileName, image);
        return;
    }
    const QByteArray svg = ChartSvg(scene, size);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size() || !file.commit())
        throw TPictureError(
            QStringLiteral("Cannot save \"%1\": %2").arg(fileName, file.errorString()));
}
