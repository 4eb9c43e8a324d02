#pragma once

#include "PolarRecord.h"

#include <QString>

#include <vector>

class QWidget;
class THistoryView;
struct TPlotOptions;

// The records the plot draws for the history's choice: `records` themselves for the latest, or
// `chosen`, filled from copies of them, for another record or span (read with its progress shown
// over `window`). A reading that is cancelled goes back to the latest, and takes out of `options`
// what the choice had put in.
std::vector<TPolarRecord> &ChosenRecords(THistoryView &history, QWidget *window,
                                         std::vector<TPolarRecord> &records,
                                         std::vector<TPolarRecord> &chosen, TPlotOptions &options,
                                         const QString &units);
