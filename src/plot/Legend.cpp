/*
 * Builds the legend's texts: the range caption, each file's slot, and a label's hint, which adds a
 * reason only for names skipped as missing or not a file.
 */
#include "Legend.h"

#include "ValueFormat.h"

QString LegendCaption(double minRange, double maxRange, const QString &units) {
    return QLatin1StringView("Ranges from: ") + FormatFixed1(minRange) + QLatin1StringView(" to ") +
           FormatFixed1(maxRange) + QLatin1Char(' ') + units;
}

int LegendSlotFor(qsizetype fileIndex) {
    // Negative indices and those from LegendSlotCount on all share slot 0.
    return fileIndex >= 0 && fileIndex < LegendSlotCount ? int(fileIndex) : 0;
}

QString LegendHint(const QString &name, TNameState state) {
    QLatin1StringView why;
    switch (state) {
    case TNameState::Missing:
        why = QLatin1StringView("(not found)");
        break;
    case TNameState::NotAFile:
        why = QLatin1StringView("(not a file)");
        break;
    case TNameState::Regular:
    case TNameState::Failed:
        return name;
    }
    return name.isEmpty() ? QString(why) : name + QLatin1Char(' ') + why;
}
