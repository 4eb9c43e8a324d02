/*
 * Makes the plot draw a chosen record, an envelope over a span, or the change between two records,
 * for every record whose file can be read. Envelopes come through a cache holding at most 16
 * recent results, keyed by the file's path, size and modification time, the span and the kind.
 * ApplyView gathers each file's change outlines into one shared list. It then sets the statement
 * lines, and two draw callbacks that read that list. LongestRecordCount reads the same files to
 * give the count a statement names.
 */
#include "ViewScene.h"

#include "ChangeFill.h"
#include "Legend.h"
#include "RangeChange.h"
#include "RecordAccess.h"
#include "ValueFormat.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

// Records with any other name state, or with no name, are skipped both here and by ApplyView.
bool IsReadFile(const TPolarRecord &record) {
    return record.NameState == TNameState::Regular && !record.FileName.isEmpty();
}

// Only positive values get a "+"; negatives carry their own sign, so the mean change always reads
// signed.
QString SignedFixed1(double value) {
    const QString text = FormatFixed1(value);
    return value > 0.0 ? QStringLiteral("+") + text : text;
}

} // namespace

TBearingValues TEnvelopeCache::envelope(const QString &path, qint64 first, qint64 last,
                                        const TReadProgress &progress, TEnvelopeKind kind) {
    // Size and modification time are read again on each call. A file rewritten since an entry was
    // stored misses that entry and is read anew, and the stale entry ages out.
    const QFileInfo info(path);
    for (const TEntry &entry : FEntries) {
        if (entry.Path == path && entry.Size == info.size() &&
            entry.Modified == info.lastModified() && entry.First == first && entry.Last == last &&
            entry.Kind == kind)
            return entry.Envelope;
    }
    // If computing the envelope throws, as a cancelled read does, nothing is stored, so the next
    // call computes it again.
    TEntry entry{path,
                 info.size(),
                 info.lastModified(),
                 first,
                 last,
                 kind,
                 kind == TEnvelopeKind::Percentile
                     ? PercentileEnvelopeOf(path, first, last, EnvelopePercentile, progress)
                     : EnvelopeOf(path, first, last, progress)};
    // The newest entry goes to the front. A hit does not move its entry forward, so the oldest
    // computed entry is the one dropped, not the least recently used.
    FEntries.push_front(entry);
    if (FEntries.size() > Kept)
        FEntries.pop_back();
    return entry.Envelope;
}

qint64 LongestRecordCount(const std::vector<TPolarRecord> &records) {
    qint64 longest = 0;
    for (const TPolarRecord &record : records) {
        if (IsReadFile(record))
            longest = std::max(longest, RecordCountOf(record.FileName));
    }
    return longest;
}

void ApplyView(const TViewChoice &choice, std::vector<TPolarRecord> &records, TPlotOptions &options,
               const QString &units, TEnvelopeCache *cache, const TReadProgress &progress) {
    if (choice.Kind == TViewKind::Latest)
        return;
    TEnvelopeCache ownCache;
    // A local cache lasts for this call only, so without the caller's cache nothing is reused
    // between calls.
    TEnvelopeCache &envelopes = cache ? *cache : ownCache;

    // It is shared because both draw callbacks capture it and outlive this call.
    auto fills = std::make_shared<std::vector<TChangeOutlines>>();
    struct TSummary {
        QString Name;
        TRangeChange Change;
    };
    std::vector<TSummary> summaries;
    QStringList shorterNames;
    qint64 longest = 0;
    int readFiles = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        TPolarRecord &record = records[i];
        if (!IsReadFile(record))
            continue;
        const qint64 count = RecordCountOf(record.FileName);
        if (count == 0)
            continue;
        ++readFiles;
        longest = std::max(longest, count);
        // Indices are clamped per file: choice.First 99 on a 50-record file reads record 49.
        const qint64 first = IndexInFile(choice.First, count);
        const qint64 last = IndexInFile(choice.Last, count);
        const QString name = QFileInfo(record.FileName).fileName();
        // A record view never reads Last, so only a clamped First makes the file shorter.
        if (first != choice.First || (choice.Kind != TViewKind::Record && last != choice.Last))
            shorterNames.append(name);
        switch (choice.Kind) {
        case TViewKind::Latest:
            break;
        case TViewKind::Record:
            ReadRecordAt(record.FileName, first, record.Latest);
            break;
        case TViewKind::Envelope:
            record.Latest.Ranges =
                envelopes.envelope(record.FileName, first, last, progress, choice.Envelope);
            break;
        case TViewKind::Change: {
            TFileRecord from;
            ReadRecordAt(record.FileName, first, from);
            ReadRecordAt(record.FileName, last, record.Latest);
            // The index i counts every record, including skipped ones, so a file keeps its legend
            // slot's colour.
            const QColor colour = options.SlotColours[std::size_t(LegendSlotFor(qsizetype(i)))];
            fills->push_back({from.Ranges, record.Latest.Ranges, colour});
            // A file's name is left out when the set holds one record, so a single summary has no
            // prefix.
            summaries.push_back({records.size() > 1 ? name : QString(),
                                 ChangeBetween(from.Ranges, record.Latest.Ranges)});
            break;
        }
        }
    }
    // When no file was read, the options keep no statement and no fills.
    if (readFiles == 0)
        return;

    QStringList lines{ViewStatement(choice, longest)};
    if (!shorterNames.isEmpty())
        lines.append(QStringLiteral("files with fewer records show their last: ") +
                     shorterNames.join(QStringLiteral(", ")));
    // Several files' fills are told apart by a hatch each after the first, which the summary
    // names.
    const bool several = fills->size() > 1;
    // Summaries and fills are pushed together only for a change, so index k names the same file in
    // both.
    for (std::size_t k = 0; k < summaries.size(); ++k) {
        (*fills)[k].Fill = several ? ChangeFillStyleOf(int(k)) : Qt::SolidPattern;
        const TSummary &summary = summaries[k];
        QString who;
        if (!summary.Name.isEmpty())
            who = several ? QStringLiteral("%1 (%2): ")
                                .arg(summary.Name, ChangeFillName(ChangeFillStyleOf(int(k))))
                          : summary.Name + QStringLiteral(": ");
        lines.append(who + QStringLiteral("%1 bearings gained, %2 lost, mean change %3 %4")
                               .arg(summary.Change.Gained)
                               .arg(summary.Change.Lost)
                               .arg(SignedFixed1(summary.Change.MeanChange), units));
    }
    options.StatementLines = lines;
    if (!fills->empty()) {
        // These are copied by value, so the callbacks draw with this call's blocking and smoothing
        // even if the options change later.
        const int blocking = options.BlockingIndex;
        const int smoothing = options.SmoothingIndex;
        // The fills under the frame, the earlier outlines over it.
        options.FrameUnderlay = [fills, blocking, smoothing](TCanvas &canvas,
                                                             const TPlotGeometry &geometry) {
            for (const TChangeOutlines &outlines : *fills)
                FillChange(canvas, geometry, outlines, blocking, smoothing);
        };
        // Both callbacks walk the fills in file order, so a later file draws over an earlier one.
        options.Underlay = [fills, blocking, smoothing](TCanvas &canvas,
                                                        const TPlotGeometry &geometry) {
            for (const TChangeOutlines &outlines : *fills)
                DrawEarlierOutline(canvas, geometry, outlines, blocking, smoothing);
        };
    }
}
