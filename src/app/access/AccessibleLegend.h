#pragma once

#include <QString>
#include <QStringList>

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
