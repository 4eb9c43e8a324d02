#pragma once

#include <QColor>

// Relative luminance and contrast ratio of two colours, as accessibility guidelines define them:
// from 1 (the same luminance) to 21 (black on white). Text wants at least 4.5.
inline constexpr double MinimumTextContrast = 4.5;

double RelativeLuminance(const QColor &colour);
double ContrastRatio(const QColor &a, const QColor &b);

// Whether text on `ground` reads better in white than in black: a dark ground.
bool IsDarkGround(const QColor &ground);

// White or black, whichever stands out more behind text in `colour`.
QColor GroundFor(const QColor &colour);
