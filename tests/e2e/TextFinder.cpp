#include "TextFinder.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>
#include <limits>

namespace {
// Per-channel difference that still counts as the same pixel. The same text renders identically
// on the same display, so a match has no differing pixel at all; a missing full stop already
// differs in two.
constexpr int ChannelTolerance = 40;
constexpr int SampleMargin = 4;
// Background kept around the ink, so that a longer text (more ink next to it) does not match.
constexpr int KeptMargin = 2;

bool Differs(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance ||
           std::abs(qBlue(a) - qBlue(b)) > tolerance;
}
} // namespace

TTextFinder::TTextFinder(const QString &text, const QFont &font, QColor foreground,
                         QColor background)
    : FBackground(background.rgb()) {
    const QFontMetrics metrics(font);
    QImage canvas(metrics.horizontalAdvance(text) + 2 * SampleMargin,
                  metrics.height() + 2 * SampleMargin, QImage::Format_RGB32);
    canvas.fill(background);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(foreground);
        painter.drawText(canvas.rect().adjusted(SampleMargin, SampleMargin, 0, 0),
                         Qt::AlignLeft | Qt::AlignTop, text);
    }

    QRect ink;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (Differs(canvas.pixel(x, y), FBackground, 0))
                ink |= QRect(x, y, 1, 1);
        }
    }
    FSample = canvas.copy(ink.adjusted(-KeptMargin, -KeptMargin, KeptMargin, KeptMargin));
    for (int y = 0; y < FSample.height(); ++y) {
        for (int x = 0; x < FSample.width(); ++x) {
            if (Differs(FSample.pixel(x, y), FBackground, ChannelTolerance))
                FInk.emplace_back(x, y);
            else
                FPlain.emplace_back(x, y);
        }
    }
}

int TTextFinder::mismatch(const QImage &screenshot, QPoint at, int limit) const {
    // The ink first: most candidates fail on it quickly. Then the background around it.
    int count = 0;
    for (const std::vector<QPoint> *points : {&FInk, &FPlain}) {
        for (const QPoint &p : *points) {
            if (Differs(screenshot.pixel(at + p), FSample.pixel(p), ChannelTolerance) &&
                ++count > limit)
                return count;
        }
    }
    return count;
}

std::optional<QPoint> TTextFinder::find(const QImage &screenshot, QRect area) const {
    const QRect fits =
        screenshot.rect().adjusted(0, 0, -FSample.width() + 1, -FSample.height() + 1);
    area &= fits;
    FBestMismatch = std::numeric_limits<int>::max();
    if (FInk.empty() || area.isEmpty())
        return std::nullopt;

    QPoint best;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int count = mismatch(screenshot, {x, y}, FBestMismatch);
            if (count < FBestMismatch) {
                FBestMismatch = count;
                best = {x, y};
            }
        }
    }
    if (FBestMismatch > 0)
        return std::nullopt;
    return best;
}
