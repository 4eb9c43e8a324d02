/*
 * PlaceOnScreen keeps a saved frame position whose title strip Reachable finds on some screen;
 * otherwise it takes the screen that Distance ranks nearest and moves each axis in with Clamped.
 * The other functions supply its inputs from Qt: the screen areas, the title bar's height, and
 * whether the platform lets positions be set.
 */
#include "ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// The strip must lie on the screen at its full height and across at least TitleGrip pixels, or its
// whole width if narrower: a 300-wide bar with 80 pixels on the screen fails.
bool Reachable(const QRect &title, const QRect &screen) {
    const QRect on = title.intersected(screen);
    return !on.isEmpty() && on.height() == title.height() &&
           on.width() >= std::min(TitleGrip, title.width());
}

// How far a rectangle lies from a screen: 0 when they overlap.
qint64 Distance(const QRect &rect, const QRect &screen) {
    // Widened to qint64 so that extreme coordinates cannot overflow; the squared sum only ranks
    // screens, so no square root is taken.
    const qint64 dx = std::max<qint64>(
        {0, qint64(screen.left()) - rect.right(), qint64(rect.left()) - screen.right()});
    const qint64 dy = std::max<qint64>(
        {0, qint64(screen.top()) - rect.bottom(), qint64(rect.top()) - screen.bottom()});
    return dx * dx + dy * dy;
}

// `start` moved as little as keeps [start, start + length) inside [low, high], or to `low` where
// the length does not fit.
int Clamped(int start, int length, int low, int high) {
    // The largest start that still fits: with high 1919 and length 800 it is 1120, so a start of
    // 1500 becomes 1120.
    const qint64 last = qint64(high) - length + 1;
    if (last < low)
        return low;
    return int(std::clamp<qint64>(start, low, last));
}

} // namespace

QPoint PlaceOnScreen(const QRect &frame, int titleHeight, const QList<QRect> &screens) {
    const QRect title(frame.topLeft(), QSize(frame.width(), std::max(1, titleHeight)));
    if (screens.isEmpty() || std::any_of(screens.begin(), screens.end(), [&](const QRect &screen) {
            return Reachable(title, screen);
        }))
        return frame.topLeft();
    const QRect *nearest = &screens.front();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        const qint64 distance = Distance(title, screen);
        if (distance < best) {
            best = distance;
            nearest = &screen;
        }
    }
    return QPoint(Clamped(frame.left(), frame.width(), nearest->left(), nearest->right()),
                  Clamped(frame.top(), frame.height(), nearest->top(), nearest->bottom()));
}

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

int TitleBarHeight(const QWidget &window) {
    const int known = window.geometry().top() - window.frameGeometry().top();
    if (known > 0)
        return known;
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

bool WindowPositionsKnown() {
    return !QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"));
}
