/*
 * Places the scale's texts in free spots of the image. Each ring caption is tried where its ring
 * meets a spoke, in the fixed spoke order. It takes the first box that lies inside the area, off
 * the north spoke and clear of every taken box. Bearing marks start at the rim and creep inward
 * until clear. Both placers add each placed box to their own copy of the taken list, so later
 * texts avoid earlier ones. Each returns one optional box per input, empty where no spot was
 * found.
 */
#include "RangeLabels.h"

#include "PointRule.h"

#include <array>

namespace {

// Spoke index times this gives the bearing: index 2 is 45 degrees, 4 is 90, 15 is 337.5.
constexpr double CaptionSpokeStep = 22.5;

bool ClearOf(const QRect &box, const std::vector<QRect> &taken) {
    for (const QRect &other : taken)
        if (BoxesCollide(box, other))
            return false;
    return true;
}

} // namespace

bool BoxesCollide(const QRect &a, const QRect &b) {
    return a.intersects(b);
}

bool OnNorthSpoke(const QRect &box, QPoint centre) {
    // Inclusive pixel test: the box spans the centre's column and its top is at or above the
    // centre row. A box lying wholly below the centre may therefore sit on that column.
    return box.left() <= centre.x() && centre.x() <= box.right() && box.top() <= centre.y();
}

bool BoxIsFree(const QRect &box, const QRect &area, QPoint centre,
               const std::vector<QRect> &taken) {
    return area.contains(box) && !OnNorthSpoke(box, centre) && ClearOf(box, taken);
}

QRect BoxCentredOn(QPoint point, QSize size) {
    // Integer halving rounds down for even sizes, so the box leans half a pixel up and left: width
    // 6 on x 100 covers columns 97 to 102.
    return QRect(QPoint(point.x() - size.width() / 2, point.y() - size.height() / 2), size);
}

const std::vector<int> &CaptionSpokeOrder() {
    // Index 0 never appears, so no caption is tried on the north spoke.
    static const std::vector<int> order = {2, 6, 14, 10, 4, 12, 8, 1, 3, 5, 7, 9, 11, 13, 15};
    return order;
}

std::vector<std::optional<QRect>> PlaceRingCaptions(const std::vector<double> &ranges,
                                                    const std::vector<QSize> &sizes,
                                                    const TPlotGeometry &geometry,
                                                    const QRect &area, std::vector<QRect> taken) {
    // The centre pixel is truncated like every plot point, with 0 for a NaN centre.
    const QPoint centre(TruncatedPixel(geometry.CentreX, 0.0),
                        TruncatedPixel(geometry.CentreY, 0.0));
    std::vector<std::optional<QRect>> placed(ranges.size());
    // Only the shorter of the two lists is walked; rings without a size keep an empty entry.
    for (std::size_t i = 0; i < ranges.size() && i < sizes.size(); ++i) {
        for (const int spoke : CaptionSpokeOrder()) {
            const QPoint crossing = PolarPoint(ranges[i], spoke * CaptionSpokeStep, geometry);
            const QRect box = BoxCentredOn(crossing, sizes[i]);
            if (BoxIsFree(box, area, centre, taken)) {
                placed[i] = box;
                // `taken` is a by-value copy, so this only affects the captions of later rings,
                // not the caller's list.
                taken.push_back(box);
                break;
            }
        }
    }
    return placed;
}

const std::vector<QString> &BearingMarkTexts() {
    static const std::vector<QString> texts = {QStringLiteral("N"), QStringLiteral("E"),
                                               QStringLiteral("S"), QStringLiteral("W")};
    return texts;
}

std::vector<std::optional<QRect>> PlaceBearingMarks(const std::vector<QSize> &sizes, QPoint centre,
                                                    const QRect &area, int margin,
                                                    const std::vector<QRect> &taken) {
    // Per bearing: the box at the rim and the one-pixel step in towards the centre.
    const auto rimBox = [&](std::size_t i) {
        const QSize size = sizes[i];
        switch (i) {
        case 0:
            return QRect(QPoint(centre.x() - size.width() / 2, area.top() + margin), size);
        // right() + 1 is one past the last column, so the E mark's right edge ends `margin` pixels
        // inside the edge. The S mark uses bottom() + 1 the same way.
        case 1:
            return QRect(
                QPoint(area.right() + 1 - margin - size.width(), centre.y() - size.height() / 2),
                size);
        case 2:
            return QRect(
                QPoint(centre.x() - size.width() / 2, area.bottom() + 1 - margin - size.height()),
                size);
        default:
            return QRect(QPoint(area.left() + margin, centre.y() - size.height() / 2), size);
        }
    };
    // One pixel toward the centre along each mark's own axis: N moves down, E left, S up, W right.
    const std::array<QPoint, 4> inwards = {QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1),
                                           QPoint(1, 0)};
    // Copied so each placed mark is avoided by the next, without changing the caller's list.
    std::vector<QRect> clearOf = taken;
    std::vector<std::optional<QRect>> placed(sizes.size());
    // At most four marks are placed; any further sizes keep an empty entry.
    for (std::size_t i = 0; i < sizes.size() && i < inwards.size(); ++i) {
        QRect box = rimBox(i);
        // Stops as soon as the box is clear, leaves the area, or covers the centre; the test below
        // keeps only the clear case. A box that starts clear stays at the rim.
        while (area.contains(box) && !box.contains(centre) && !ClearOf(box, clearOf))
            box.translate(inwards[i]);
        if (area.contains(box) && !box.contains(centre) && ClearOf(box, clearOf)) {
            placed[i] = box;
            clearOf.push_back(box);
        }
    }
    return placed;
}
