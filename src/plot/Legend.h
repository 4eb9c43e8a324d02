#pragma once

#include "FileCheck.h"
#include "PolarPlot.h"

#include <QLatin1StringView>
#include <QString>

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
