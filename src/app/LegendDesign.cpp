/*
 * Builds the eight legend labels from a fixed table with one row per slot, so the design's names,
 * captions, places and colours sit in one place and the loop only applies them. Each label gets
 * its colour through its palette's WindowText role. The anchor layout pins it to the window's left
 * and bottom.
 */
#include "LegendDesign.h"

#include "AnchorLayout.h"
#include "LegendLabel.h"

namespace {

struct TLegendDesign {
    const char *Name;
    const char *Caption;
    QRect Geometry;
    QColor Colour;
};

// Slots 0 to 3 form the left column at x 164 and slots 4 to 7 the right one at x 336, with rows 19
// pixels apart. The returned array keeps this row order as its slot order.
const TLegendDesign LegendDesign[] = {
    {"LabelBlue", "Blue: ", {164, 545, 27, 13}, QColor(0, 0, 255)},
    {"LabelRed", "Red:", {164, 564, 23, 13}, QColor(255, 0, 0)},
    {"LabelGreen", "Green:", {164, 583, 33, 13}, QColor(0, 128, 0)},
    {"LabelBlack", "Black:", {164, 602, 28, 13}, QColor(0, 0, 0)},
    {"LabelOlive", "Olive:", {336, 545, 28, 13}, QColor(128, 128, 0)},
    {"LabelOrange", "Orange:", {336, 564, 40, 13}, QColor(255, 99, 23)},
    {"LabelMagenta", "Magenta:", {336, 583, 46, 13}, QColor(128, 0, 128)},
    {"LabelGrey", "Grey:", {336, 602, 27, 13}, QColor(128, 128, 128)},
};

} // namespace

std::array<QLabel *, 8> CreateLegendLabels(QWidget *window, TAnchorLayout *layout) {
    static_assert(std::size(LegendDesign) == 8);
    std::array<QLabel *, 8> labels{};
    for (size_t slot = 0; slot < labels.size(); ++slot) {
        const TLegendDesign &design = LegendDesign[slot];
        QLabel *label = new TLegendLabel(QString::fromLatin1(design.Caption), window);
        label->setObjectName(QString::fromLatin1(design.Name));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, design.Colour);
        label->setPalette(palette);
        layout->add(label, design.Geometry, TAnchorLayout::Left | TAnchorLayout::Bottom, true);
        labels[slot] = label;
    }
    return labels;
}
