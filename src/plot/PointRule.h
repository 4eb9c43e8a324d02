#pragma once

#include "PlotGeometry.h"
#include "PolarRecord.h"

#include <QPoint>

#include <array>

// Degrees to radians, as the plot has always used it.
inline constexpr double DegreesToRadians = 0.017453292519943295;

// A point never lies farther than this from the centre, in pixels: far outside any image, so
// the visible part of a line keeps its direction, while huge or infinite ranges stay finite.
inline constexpr double PixelRadiusLimit = 1000000.0;
// Coordinates stay within this, safely inside int whatever the centre.
inline constexpr double PixelCoordinateLimit = 2.0 * PixelRadiusLimit;

// The pixel for `range` at `bearingDegrees` (0 up, growing clockwise): x = Trunc(sin(a)·r·ScaleX +
// CentreX), y = Trunc(CentreY − cos(a)·r·ScaleY), truncated toward zero. A range whose pixel
// radius is NaN (NaN itself, or infinite at scale 0) gives the centre.
QPoint PolarPoint(double range, double bearingDegrees, const TPlotGeometry &geometry);

// PolarPoint of every whole degree of a turn: points[b] for ranges[b] at bearing b.
void PolarPointsOfTurn(const TBearingValues &ranges, const TPlotGeometry &geometry,
                       std::array<QPoint, BearingCount> &points);

// Truncates toward zero within ±PixelCoordinateLimit; NaN gives `fallback` truncated.
int TruncatedPixel(double value, double fallback);
