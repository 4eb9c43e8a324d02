#pragma once

#include "Timing.h"

#include <QtGlobal>

class TRawDataView;

// Where a screenful is timed: the start, the middle and the end of the view's lines.
struct TScreenfulPlace {
    const char *Where;
    qsizetype First;
};
struct TScreenfulPlaces {
    TScreenfulPlace At[3];
};
TScreenfulPlaces ScreenfulPlaces(const TRawDataView &view);

// Times reading and formatting the lines of one screenful from `first` on, as a paint of the view
// does. Before every run the listing reads another part of the file, so each run reads its
// records from the file (the page cache) rather than from what the listing read last.
TTiming TimeScreenful(TRawDataView &view, qsizetype first, int runs);
