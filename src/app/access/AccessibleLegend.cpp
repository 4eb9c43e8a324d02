/*
 * Builds the strings a screen reader hears for the legend and the plot. A label's colour comes
 * from its object name, "Label" followed by a slot's colour word; DescribeLegendLabel makes the
 * label's name and description from that colour, its caption and its tooltip, and LegendReading
 * later joins those names and tooltips. PlotDescription pairs each non-empty file name with the
 * colour of the slot LegendSlotFor gives its list position.
 */
#include "AccessibleLegend.h"

#include "Legend.h"
#include "ShownText.h"

#include <QLabel>

namespace {

// By legend slot, as the labels are named.
constexpr const char *LegendColours[LegendSlotCount] = {"Blue",  "Red",    "Green",   "Black",
                                                        "Olive", "Orange", "Magenta", "Grey"};

// slot must lie in 0 to LegendSlotCount - 1; it is not checked.
QString ColourOfSlot(int slot) {
    return QString::fromLatin1(LegendColours[slot]);
}

} // namespace

QString LegendColourOf(const QObject *label) {
    for (int slot = 0; slot < LegendSlotCount; ++slot) {
        // "LabelGrey" matches the last slot and gives "Grey"; any other name matches none and
        // gives an empty string.
        if (label->objectName() == QLatin1StringView("Label") + ColourOfSlot(slot))
            return ColourOfSlot(slot);
    }
    return {};
}

void DescribeLegendLabel(QLabel *label) {
    const QString colour = LegendColourOf(label);
    const QString caption = label->text().trimmed();
    // The design captions ("Blue:") already say the colour.
    label->setAccessibleName(
        caption.startsWith(colour) ? caption : colour + QLatin1StringView(": ") + caption);

    const QString drawn = QLatin1StringView("drawn in ") + colour.toLower();
    // A name's control and bidirectional characters would be read out raw, or reorder the text.
    const QString hint = EscapedForShowing(label->toolTip());
    if (hint.isEmpty())
        label->setAccessibleDescription(QLatin1StringView("Legend of the file ") + drawn);
    else if (hint == QLatin1StringView(LegendNoFileHint))
        label->setAccessibleDescription(QLatin1StringView("No file is ") + drawn);
    else
        label->setAccessibleDescription(hint + QLatin1StringView(", ") + drawn);
}

QString PlotDescription(const QStringList &fileNames) {
    QStringList drawn;
    for (qsizetype i = 0; i < fileNames.size(); ++i) {
        // Empty names are skipped, but each colour still comes from the file's list position i, so
        // the colours stay with their slots.
        if (!fileNames[i].isEmpty())
            drawn.append(EscapedForShowing(fileNames[i]) + QLatin1StringView(" in ") +
                         ColourOfSlot(LegendSlotFor(i)).toLower());
    }
    if (drawn.isEmpty())
        return QStringLiteral("No file is drawn");
    return QLatin1StringView("Range rings and the outlines of ") +
           drawn.join(QLatin1StringView(", "));
}

QString LegendReading(const std::vector<QLabel *> &labels) {
    QStringList entries;
    for (const QLabel *label : labels) {
        const QString hint = label->toolTip();
        // The raw tooltip is compared with the no-file hint and escaped only for the reading.
        if (!hint.isEmpty() && hint != QLatin1StringView(LegendNoFileHint))
            entries.append(label->accessibleName() + QLatin1StringView(", ") +
                           EscapedForShowing(hint));
    }
    if (entries.isEmpty())
        return {};
    return QLatin1StringView("Legend: ") + entries.join(QLatin1StringView("; "));
}
