#pragma once

#include "PlotGeometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// Where the texts of the scale go: a caption for each ring where it crosses a spoke, and the
// bearing marks at the rim, none of them on the north spoke, on a text already written (the
// file names) or on one another. Everything in the canvas's pixels.

// Two boxes collide when they share a pixel.
bool BoxesCollide(const QRect &a, const QRect &b);

// Whether `box` touches the north spoke: the pixel column of the centre from the top of the
// image down to the centre.
bool OnNorthSpoke(const QRect &box, QPoint centre);

// Whether `box` may be written: wholly inside `area`, off the north spoke and clear of every box
// of `taken`.
bool BoxIsFree(const QRect &box, const QRect &area, QPoint centre, const std::vector<QRect> &taken);

// A box of `size` centred on `point`.
QRect BoxCentredOn(QPoint point, QSize size);

// The spokes (by index, 22.5 degrees apart from north) a ring's caption is tried on, in order:
// the diagonals first, then the other compass spokes but north, then the ones between.
const std::vector<int> &CaptionSpokeOrder();

// One box per ring caption, `sizes[i]` for the ring at `ranges[i]`: centred where the ring
// crosses the first spoke of CaptionSpokeOrder() on which it is free of `taken` and of the
// captions placed before it; none for a ring that has no free place (beyond the image, or
// crowded out). Inner rings are placed first.
std::vector<std::optional<QRect>> PlaceRingCaptions(const std::vector<double> &ranges,
                                                    const std::vector<QSize> &sizes,
                                                    const TPlotGeometry &geometry,
                                                    const QRect &area, std::vector<QRect> taken);

// The bearing marks, by bearing 0, 90, 180 and 270: "N", "E", "S", "W".
const std::vector<QString> &BearingMarkTexts();

// One box per bearing mark, `sizes[i]` for BearingMarkTexts()[i]: at the image's rim on its
// spoke, `margin` pixels inside the edge; a mark that would stand on a box of `taken` moves in
// along its spoke until it is clear of them, and is left out if it reaches the centre first. The
// north mark stands on the north spoke, the one text that may.
std::vector<std::optional<QRect>> PlaceBearingMarks(const std::vector<QSize> &sizes, QPoint centre,
                                                    const QRect &area, int margin,
                                                    const std::vector<QRect> &taken);
