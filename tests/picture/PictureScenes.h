/*
 * Builds polar records whose ranges swing in three lobes round a base, gathers them into a scene
 * with legend colours and nm units, and renders a scene to an image.
 */
#pragma once

// The scenes the picture tests draw: files with lobed outlines, which blocking and smoothing
// change and which cross rings and spokes.

#include "Legend.h"
#include "PlotPicture.h"

#include <QColor>

#include <algorithm>
#include <cmath>

// Bearing b, in degrees, gives base + lobe × sin 3b, so base 80 with lobe 30 swings between 50 and
// 110 three times round. MinRange starts at 1e9 so that the first bearing sets it.
inline TPolarRecord LobedRecord(const QString &name, double base, double lobe) {
    TPolarRecord record;
    record.FileName = name;
    record.MinRange = 1e9;
    for (int b = 0; b < BearingCount; ++b) {
        const double range = base + lobe * std::sin(3.0 * b * 0.017453292519943295);
        record.Latest.Ranges[std::size_t(b)] = range;
        record.MinRange = std::min(record.MinRange, range);
        record.MaxRange = std::max(record.MaxRange, range);
    }
    return record;
}

// File i has base 80 + 25 i, and OverallMax keeps the largest MaxRange of the files.
inline TPlotScene SceneOf(int files, int side = 400) {
    TPlotScene scene;
    for (int i = 0; i < files; ++i) {
        scene.Records.push_back(
            LobedRecord(QStringLiteral("file-%1.bin").arg(i), 80.0 + 25.0 * i, 30.0));
        scene.OverallMax = std::max(scene.OverallMax, scene.Records.back().MaxRange);
    }
    scene.Options.SlotColours = LegendColours;
    scene.Options.BlockingIndex = 0;
    scene.Units = QStringLiteral("nm");
    scene.PlotSize = QSize(side, side);
    return scene;
}

inline QImage PlotOf(TPlotScene scene) {
    TPlotGeometry geometry;
    return RenderPolarPlot(scene.PlotSize.width(), scene.PlotSize.height(), scene.Records,
                           scene.OverallMax, scene.Options, geometry);
}
