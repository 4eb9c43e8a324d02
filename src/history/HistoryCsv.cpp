/*
 * Writes the History chart's per-record statistics as CSV by reading every file again in lockstep,
 * RecordsPerStep records per file on each pass. Each input has a TCsvSource holding its reader, a
 * clock that estimates record times from the file's record count, modification time and the
 * interval, a statistics stream, and a buffer for one step. Output lines gather in one byte array.
 * That array is written through a QSaveFile each time it passes FlushBytes and once at the end, so
 * the target changes only on commit. A failed write or a cancel drops the save file before
 * throwing.
 */
#include "HistoryCsv.h"

#include "FileSizeSignal.h"
#include "PictureFile.h"
#include "RecordAccess.h"
#include "RecordClock.h"
#include "RecordStats.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Records read from each file at a time, and the bytes gathered before a write.
constexpr qsizetype RecordsPerStep = 64;
// 1 << 20 is 1 MiB. The check runs after each step, so the buffer can pass this by up to one
// step's lines.
constexpr qsizetype FlushBytes = 1 << 20;

// The reason follows the target's path, shown with the platform's separators.
QString CsvErrorMessage(const QString &fileName, const QString &reason) {
    return QStringLiteral("Cannot save \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}

// One file being read: its records a step at a time and its statistics.
struct TCsvSource {
    // Null for a name that does not exist, which is then written as a file of no records.
    std::unique_ptr<TRecordReader> Reader;
    TRecordClock Clock;
    TRecordStatsStream Stats;
    // Room for RecordsPerStep records of ValuesPerRecord values each; left empty for a name that
    // exists but is no regular file, whose Reader also stays null.
    std::vector<double> Buffer;
    // How many records of Buffer the last step read; rows at or past it are written as empty
    // fields.
    qsizetype Have = 0;
};

} // namespace

// NaN gives an empty field. With no format argument, to_chars writes the shortest text that reads
// back to the same double, with a point whatever the locale; 32 characters hold any double in that
// form.
QByteArray CsvNumber(double value) {
    if (std::isnan(value))
        return {};
    if (std::isinf(value))
        return value > 0 ? QByteArrayLiteral("inf") : QByteArrayLiteral("-inf");
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return QByteArray(text, qsizetype(written.ptr - text));
}

// Example: a,b becomes "a,b", and say "x" becomes "say ""x""". Text with none of the four
// characters is written unquoted.
QByteArray CsvField(const QString &text) {
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') &&
        !bytes.contains('\r'))
        return bytes;
    bytes.replace('"', QByteArrayLiteral("\"\""));
    return '"' + bytes + '"';
}

void WriteHistoryCsv(const QString &fileName, const QStringList &files, const QStringList &names,
                     qint64 intervalSeconds, const TReadProgress &progress) {
    // The target is checked, and kept from being one of the inputs, before any file is opened or
    // written.
    CheckPictureTarget(fileName);
    CheckNotAnInput(fileName, files);
    // One source per name in the names' order, so the columns keep that order even for names with
    // no records.
    std::vector<TCsvSource> sources(std::size_t(files.size()));
    qint64 longest = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        TCsvSource &source = sources[std::size_t(i)];
        // A name that is no file (a plot draws it empty) has no records.
        const QFileInfo info(files[i]);
        if (info.exists() && !info.isFile())
            continue;
        source.Buffer.resize(std::size_t(RecordsPerStep * ValuesPerRecord));
        if (info.exists())
            source.Reader = std::make_unique<TRecordReader>(files[i]);
        const qint64 count = source.Reader ? source.Reader->count() : 0;
        source.Clock = {count, info.lastModified(), intervalSeconds};
        // longest sets how many lines follow the header. For example, files of 100 and 130 records
        // give 130 lines, with the shorter file's fields empty in the last 30.
        longest = std::max(longest, count);
    }

    IgnoreFileSizeSignal();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw TPictureError(CsvErrorMessage(fileName, file.errorString()));
    QByteArray out;
    // On a short write the reason is read before cancelWriting, and the cancel leaves any earlier
    // file of that name as it was.
    const auto flush = [&] {
        if (file.write(out) != out.size()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw TPictureError(CsvErrorMessage(fileName, reason));
        }
        out.clear();
    };

    // A time column is written only for a file whose clock is known. Each row must then give 4
    // fields for such a file and 3 for the others.
    out += "record";
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Names past the end of names fall back to the file's own name without its folder.
        const QString name = i < names.size() ? names[i] : QFileInfo(files[i]).fileName();
        const bool timed = sources[std::size_t(i)].Clock.known();
        for (const char *column : {"time", "largest", "reach", "median"}) {
            if (timed || qstrcmp(column, "time") != 0)
                out += ',' + CsvField(name + QLatin1Char(' ') + QLatin1StringView(column));
        }
    }
    out += "\r\n";

    qint64 bytesRead = 0;
    // For example, with longest 130, passes start at 0, 64 and 128, and the last pass writes
    // min(64, 2) = 2 lines.
    for (qint64 first = 0; first < longest; first += RecordsPerStep) {
        for (TCsvSource &source : sources) {
            source.Have =
                source.Reader ? source.Reader->next(source.Buffer.data(), RecordsPerStep) : 0;
            // Only records actually read count, in the same bytes the caller totals from the
            // files' sizes for its progress.
            bytesRead += source.Have * RecordBytes;
        }
        const qint64 step = std::min<qint64>(RecordsPerStep, longest - first);
        for (qint64 r = 0; r < step; ++r) {
            out += QByteArray::number(first + r + 1);
            for (TCsvSource &source : sources) {
                const bool timed = source.Clock.known();
                // Past a file's end its fields are still written empty, four commas with a time
                // column and three without, so later columns stay aligned.
                if (r >= source.Have) {
                    out += timed ? ",,,," : ",,,";
                    continue;
                }
                // Each record read is given to the file's statistics stream once, in file order.
                const TRecordStats stats =
                    source.Stats.next(source.Buffer.data() + r * ValuesPerRecord);
                if (timed) {
                    out += ',';
                    // The time of record first + r. An invalid time leaves the field empty but
                    // keeps its comma.
                    const QDateTime time = source.Clock.timeOf(first + r);
                    if (time.isValid())
                        out += time.toUTC().toString(Qt::ISODate).toLatin1();
                }
                for (const double value : {stats.Largest, stats.Reach, stats.Median})
                    out += ',' + CsvNumber(value);
            }
            out += "\r\n";
        }
        if (out.size() >= FlushBytes)
            flush();
        // Cancellation is asked once per pass. On false, the save file is dropped so the target
        // stays as it was.
        if (progress && !progress(bytesRead)) {
            file.cancelWriting();
            throw TReadCancelled();
        }
    }
    flush();
    // commit replaces the target only now; a failed commit throws with the save file's reason.
    if (!file.commit())
        throw TPictureError(CsvErrorMessage(fileName, file.errorString()));
}
