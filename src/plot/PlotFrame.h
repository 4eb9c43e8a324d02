#pragma once

#include "Canvas.h"
#include "PlotGeometry.h"
#include "RingScale.h"

#include <QColor>

#include <array>

// The largest range of the set reaches this fraction of the image size from the centre.
inline constexpr double PlotRadiusFraction = 0.45;
inline constexpr double PlotCentreFraction = 0.5;

// A set whose largest range is 0 is drawn as if it were this, so the rings keep a sensible size.
inline constexpr double EmptySetMaxRange = 300.0;

inline constexpr std::array<double, 3> RingRanges = {100.0, 200.0, 300.0};
inline constexpr int RingSteps = 360; // degrees between the first and the closing point
inline constexpr int SpokeCount = 16;
inline constexpr double SpokeStepDegrees = 22.5;
inline constexpr double SpokeInnerRange = 15.0;
inline constexpr double SpokeOuterFactor = 1.5; // times the largest range: beyond the image
inline constexpr int CrossArmBack = 5;          // the arm runs from centre − 5 to centre + 6,
inline constexpr int CrossArmForward = 6;       // whose end pixel is left out: 11 pixels

inline const QColor FrameColour = QColor(128, 255, 128);
inline const QColor CrossColour = QColor(64, 64, 64);

// The range the frame is scaled to: overallMax itself unless it is 0.
double FrameMaxRange(double overallMax);

// Scale and centre of a width × height image for the set's largest range.
TPlotGeometry FrameGeometry(int width, int height, double overallMax);

// Rings, spokes and the centre cross, with pen width 1.
void DrawPlotFrame(TCanvas &canvas, const TPlotGeometry &geometry, double overallMax);
// The same with the rings and the spokes' inner end of `rings`.
void DrawPlotFrame(TCanvas &canvas, const TPlotGeometry &geometry, double overallMax,
                   const TRingScale &rings);
