#pragma once

#include <QChar>

// The degree sign of the listing and the mouse readout.
inline constexpr QChar DegreeSign = QChar(0x00B0);
