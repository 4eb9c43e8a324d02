#pragma once

#include <QSize>

class QWidget;

// The window's minimum as designed is for its outer size, frame included.
inline constexpr QSize DesignMinOuterSize(543, 624);

// Holds `window` at the client size that gives `outerMinimum` with the frame it has now. The
// frame is known only once the window is mapped: a window held at the client minimum before then
// follows to the outer one.
void ApplyOuterMinimum(QWidget *window, QSize outerMinimum);
