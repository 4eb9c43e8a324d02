#include "Legend.h"

#include "ValueFormat.h"

QString LegendCaption(double minRange, double maxRange, const QString &units) {
    return QLatin1StringView("Ranges from: ") + FormatFixed1(minRange) + QLatin1StringView(" to ") +
           FormatFixed1(maxRange) + QLatin1Char(' ') + units;
}

int LegendSlotFor(qsizetype fileIndex) {
    return fileIndex >= 0 && fileIndex < LegendSlotCount ? int(fileIndex) : 0;
}
