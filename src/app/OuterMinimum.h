#pragma once

#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// The window's minimum as designed is for its outer size, frame included.
inline constexpr QSize DesignMinOuterSize(543, 624);

// The outer frame `frame` of a window on a screen whose work area is `workArea` (device-
// independent pixels, both): in a direction in which the work area cannot hold the outer minimum
// `outerMinimum` (at 192 dpi on a 1600x1200 screen, the height), the frame takes the whole of the
// work area, the largest size it holds; elsewhere it stays as it is. An empty work area (no
// screen known) holds any.
QRect FittedFrame(const QRect &frame, QSize outerMinimum, const QRect &workArea);

// Holds `window` at the client size that gives `outerMinimum` with the frame it has now, lowered
// to the work area of its screen where that cannot hold it (see FittedFrame). The frame is known
// only once the window is mapped: a window held at the client minimum before then follows to the
// outer one.
void ApplyOuterMinimum(QWidget *window, QSize outerMinimum);

// Runs `apply` each time the created `window` is exposed: the window manager's frame is known
// then, even when it changed neither the window's position nor its size.
void ApplyWhenExposed(QWidget *window, std::function<void()> apply);
