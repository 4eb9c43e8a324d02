#include "PictureFile.h"

// A build whose Qt has no Qt Svg: pictures are PNG only.
bool SvgAvailable() {
    return false;
}

QByteArray PictureSvg(const TPlotScene &) {
    throw TPictureError(QString::fromLatin1(SvgNotAvailableMessage));
}

QByteArray PaintedSvg(QSize, const QString &, const std::function<void(QPainter &)> &) {
    throw TPictureError(QString::fromLatin1(SvgNotAvailableMessage));
}
