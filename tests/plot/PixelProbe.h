#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

// Small pixel helpers for the plot tests.

inline QImage FilledImage(int width, int height, const QColor &colour = Qt::white) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline QColor PixelColour(const QImage &image, int x, int y) {
    return image.pixelColor(x, y);
}

// Every pixel of `image` that has `colour`, row by row.
inline std::vector<QPoint> PixelsOf(const QImage &image, const QColor &colour) {
    std::vector<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                found.emplace_back(x, y);
    return found;
}

// The smallest rectangle holding every pixel of `colour`; null when there is none.
inline QRect BoundsOf(const QImage &image, const QColor &colour) {
    QRect bounds;
    for (const QPoint &p : PixelsOf(image, colour))
        bounds |= QRect(p, QSize(1, 1));
    return bounds;
}

// True when the pixels of `colour` fence `inside` in: a 4-connected fill from it through all
// other pixels never reaches the image border. A line drawn with diagonal steps still fences.
inline bool Encloses(const QImage &image, const QColor &colour, QPoint inside) {
    std::vector<char> seen(std::size_t(image.width()) * std::size_t(image.height()), 0);
    std::vector<QPoint> todo{inside};
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (!image.rect().contains(p))
            return false;
        char &mark = seen[std::size_t(p.y()) * std::size_t(image.width()) + std::size_t(p.x())];
        if (mark || image.pixelColor(p) == colour)
            continue;
        mark = 1;
        todo.insert(todo.end(),
                    {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    return true;
}

// How far from `centre` the farthest pixel of `colour` lies along the ray at `bearingDegrees`
// (0 up, clockwise), in pixels, counting pixels whose centre is within a pixel of the ray and
// no farther than `within`; -1 when there is none. The strip is two pixels wide, so no
// 8-connected line can slip through.
inline double InkRadius(const QImage &image, const QColor &colour, QPoint centre,
                        double bearingDegrees, double within = 1e9) {
    const double angle = bearingDegrees * 0.017453292519943295;
    const double ux = std::sin(angle);
    const double uy = -std::cos(angle);
    double farthest = -1.0;
    for (const QPoint &p : PixelsOf(image, colour)) {
        const double dx = p.x() - centre.x();
        const double dy = p.y() - centre.y();
        const double along = dx * ux + dy * uy;
        const double across = dx * uy - dy * ux;
        if (along >= 0.0 && along <= within && std::abs(across) <= 1.0)
            farthest = std::max(farthest, along);
    }
    return farthest;
}

// True when `p` or one of its eight neighbours has `colour`: a vertex of an outline, whose
// coordinates may have been truncated a pixel either way by floating-point noise.
inline bool InkNear(const QImage &image, const QColor &colour, QPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(p + QPoint(dx, dy)) &&
                image.pixelColor(p + QPoint(dx, dy)) == colour)
                return true;
    return false;
}
