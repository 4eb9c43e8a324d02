#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QLabel;
class QObject;

// The colour word of a legend label, from its name ("LabelBlue" gives "Blue"); empty for a
// control that is not a legend label.
QString LegendColourOf(const QObject *label);

// Names a legend label for a screen reader by its colour and caption ("Blue: Ranges from: 2.5 to
// 180.0 nm") and describes it by the file it describes and the colour it is drawn in
// ("polardata.bin, drawn in blue"), as the label stands now.
void DescribeLegendLabel(QLabel *label);

// The plot's description: the files drawn and their colours, in list order.
QString PlotDescription(const QStringList &fileNames);

// The legend read out, for the plot's description, since the labels take no focus: each label
// that tells of a file, as named by DescribeLegendLabel and followed by its file as its hint
// gives it ("Blue: Ranges from: 2.5 to 180.0 nm, polardata.bin"; a missing file's hint ends in
// "(not found)"), joined with "; " and led by "Legend: ". Empty when no label tells of a file.
QString LegendReading(const std::vector<QLabel *> &labels);
