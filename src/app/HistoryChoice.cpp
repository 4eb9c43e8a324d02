/*
 * Picks the records the plot draws for the history's choice. A choice copies the records and
 * applies it to the copy, showing progress while it is read. Cancelling reverts to the latest
 * records.
 */
#include "HistoryChoice.h"

#include "HistoryView.h"
#include "PolarPlot.h"
#include "ReloadProgress.h"

std::vector<TPolarRecord> &ChosenRecords(THistoryView &history, QWidget *window,
                                         std::vector<TPolarRecord> &records,
                                         std::vector<TPolarRecord> &chosen, TPlotOptions &options,
                                         const QString &units) {
    if (!history.choosing())
        return records;
    chosen = records;
    try {
        // The progress is sized by the envelope bytes of the copy.
        TReloadProgress progress(window, history.envelopeBytes(chosen));
        history.apply(chosen, options, units, progress.fileProgress());
        return chosen;
    } catch (const TReadCancelled &) {
        // A cancel also clears what the choice had put into the options. Other exceptions
        // propagate.
        history.reset();
        options.StatementLines.clear();
        options.Underlay = {};
        options.FrameUnderlay = {};
    }
    return records;
}
