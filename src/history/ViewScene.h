#pragma once

#include "PolarFileReader.h"
#include "PolarPlot.h"
#include "PolarRecord.h"
#include "ViewChoice.h"

#include <QDateTime>
#include <QString>

#include <deque>
#include <vector>

// Envelopes of spans computed before, so that a resize or a change of the lists does not read a
// long span again. Keyed by the file's name, size and modification time and the span.
class TEnvelopeCache {
public:
    // The envelope of records first..last of `path`, computed unless it is kept.
    TBearingValues envelope(const QString &path, qint64 first, qint64 last,
                            const TReadProgress &progress,
                            TEnvelopeKind kind = TEnvelopeKind::Largest);

private:
    struct TEntry {
        QString Path;
        qint64 Size = 0;
        QDateTime Modified;
        qint64 First = 0;
        qint64 Last = 0;
        TEnvelopeKind Kind = TEnvelopeKind::Largest;
        TBearingValues Envelope{};
    };
    static constexpr std::size_t Kept = 16;
    std::deque<TEntry> FEntries;
};

// Colours of the change's fills: a blue and an orange that colour-blind eyes tell apart.
inline const QColor GainedColour = QColor(86, 180, 233);
inline const QColor LostColour = QColor(230, 159, 0);

// Makes `records` (as the reload read them) and `options` draw `choice`: each listed file's ranges
// become those of the chosen record or span, read by offset, a file with fewer records drawing its
// last (the second line names them); the statement goes under the names, and a change fills its
// gains and losses under the frame and the outlines, each file's fills told apart when several
// change (the summary names each file and its fill). Extents, names and the scale stay as read.
// Nothing changes for the latest record. `cache` may be null. Failures throw TRangeFileError; a
// cancelled envelope, TReadCancelled.
void ApplyView(const TViewChoice &choice, std::vector<TPolarRecord> &records, TPlotOptions &options,
               const QString &units, TEnvelopeCache *cache = nullptr,
               const TReadProgress &progress = {});

// The longest record count of the set's files as they are on disk now.
qint64 LongestRecordCount(const std::vector<TPolarRecord> &records);
