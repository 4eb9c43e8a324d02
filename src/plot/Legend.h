#pragma once

#include "FileCheck.h"
#include "PolarPlot.h"

#include <QColor>
#include <QLatin1StringView>
#include <QString>

#include <array>

// The legend labels' font colours as designed, by slot: the colours of the files' outlines.
inline const std::array<QColor, LegendSlotCount> LegendColours = {
    QColor(0, 0, 255),   QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(0, 0, 0),
    QColor(128, 128, 0), QColor(255, 99, 23), QColor(128, 0, 128), QColor(128, 128, 128)};

// What an unused legend label shows, and its hint.
inline constexpr QLatin1StringView LegendNoFileCaption(" (no file) ");
inline constexpr QLatin1StringView LegendNoFileHint("No file");

// "Ranges from: <min> to <max> <units>", each number with one decimal and the locale's separator.
QString LegendCaption(double minRange, double maxRange, const QString &units);

// The legend slot (and colour) of the file at fileIndex: its own slot for the first eight, slot 0
// for every later file.
int LegendSlotFor(qsizetype fileIndex);

// The hint of a file's legend label: its name as listed, followed by " (not found)" or
// " (not a file)" when the name was skipped for that reason.
QString LegendHint(const QString &name, TNameState state);
