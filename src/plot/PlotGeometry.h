#pragma once

// Scale and centre of the last plot drawn: image pixels per range unit and the centre pixel.
// A centre of 0 means that no plot has been drawn yet.
struct TPlotGeometry {
    double ScaleX = 0.0;
    double ScaleY = 0.0;
    double CentreX = 0.0;
    double CentreY = 0.0;
};
