/*
 * Chooses three first lines at which to time one screenful, and times building that screenful.
 * TimeScreenful scrolls the view and lets events run so the scroll takes effect; when there is no
 * listing or the view did not land on the line asked for, it returns an empty TTiming.
 */
#include "ScreenfulTiming.h"

#include "RawDataView.h"
#include "RawListing.h"

#include <QCoreApplication>
#include <QScrollBar>

#include <algorithm>

namespace {
// Far enough that the listing holds no record of one place when it shows the other.
constexpr qsizetype AwayLines = 100 * 360;
} // namespace

TScreenfulPlaces ScreenfulPlaces(const TRawDataView &view) {
    const qsizetype lines = view.lineCount();
    const qsizetype page = view.pageLineCount();
    // The end place is one page before the last line, e.g. 1000 lines with 40 per page gives 960,
    // and 0 when all lines fit on a page.
    return {{{"start", 0}, {"middle", lines / 2}, {"end", std::max<qsizetype>(0, lines - page)}}};
}

TTiming TimeScreenful(TRawDataView &view, qsizetype first, int runs) {
    const TRawListing *listing = view.listing();
    view.verticalScrollBar()->setValue(int(first));
    QCoreApplication::processEvents();
    if (!listing || view.firstVisibleLine() != first)
        return {};
    const qsizetype away = (first >= AwayLines ? first - AwayLines : first + AwayLines) / 360;
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;
    qsizetype sink = 0;
    for (int run = 0; run < runs; ++run) {
        // This read is outside the timed span, so only the screenful is timed.
        sink += listing->recordValues(away) != nullptr;
        const double cpuStart = ProcessCpuSeconds();
        const double start = NowSeconds();
        sink += view.visibleLines().size();
        seconds.push_back(NowSeconds() - start);
        cpuSeconds.push_back(ProcessCpuSeconds() - cpuStart);
    }
    // Summing the results keeps both calls' work in use; the sum is zero only if every read gave
    // null and every screenful was empty.
    if (sink == 0)
        return {};
    return Summarise(std::move(seconds), std::move(cpuSeconds));
}
