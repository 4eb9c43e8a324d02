/*
 * Turns a view choice into the line the plot shows, moves a choice that follows the end onto a
 * file's current last record, and parses command-line record numbers and "A:B" spans into indices.
 * Choices hold indices from 0 and the text shows them from 1, so each shown number adds one.
 * RecordSpanOf parses both halves and passes each one through RecordIndexOf.
 */
#include "ViewChoice.h"

#include <QLocale>

#include <algorithm>

QString FormatRecordNumber(qint64 number) {
    QLocale locale;
    // The C locale leaves digits ungrouped by default; a record number is easier to read grouped.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(number);
}

QString ViewStatement(const TViewChoice &choice, qint64 recordCount) {
    switch (choice.Kind) {
    case TViewKind::Latest:
        return {};
    case TViewKind::Record:
        return QStringLiteral("record %1 of %2")
            .arg(FormatRecordNumber(choice.First + 1), FormatRecordNumber(recordCount));
    case TViewKind::Envelope:
        return QStringLiteral("records %1–%2: %3")
            .arg(FormatRecordNumber(choice.First + 1), FormatRecordNumber(choice.Last + 1),
                 choice.Envelope == TEnvelopeKind::Percentile
                     ? QStringLiteral("95th percentile envelope")
                     : QStringLiteral("envelope"));
    case TViewKind::Change:
        return QStringLiteral("change from %1 to %2")
            .arg(FormatRecordNumber(choice.First + 1), FormatRecordNumber(choice.Last + 1));
    }
    // Only a value outside the four kinds reaches here, and it gets the same empty line as Latest.
    return {};
}

TViewChoice FollowedToEnd(const TViewChoice &choice, qint64 recordCount) {
    if (!choice.ToEnd || choice.Kind == TViewKind::Latest || recordCount <= 0)
        return choice;
    TViewChoice followed = choice;
    // An envelope with First 10, Last 20 and 50 records becomes 10 to 49. A record becomes 49 to
    // 49.
    followed.Last = recordCount - 1;
    if (choice.Kind == TViewKind::Record)
        followed.First = followed.Last;
    // If the start lies past the new end, the span collapses onto the last record. For example,
    // First 60 with 50 records gives 49 to 49.
    followed.First = std::min(followed.First, followed.Last);
    return followed;
}

// With count 5: 1 gives 0, 5 gives 4, -1 gives 4, -5 gives 0, and 0, 6 and -6 give nothing.
std::optional<qint64> RecordIndexOf(qint64 number, qint64 count) {
    if (number > 0 && number <= count)
        return number - 1;
    // Compared without negating: the most negative number has no positive counterpart.
    if (number < 0 && number >= -count)
        return count + number;
    return std::nullopt;
}

std::optional<std::pair<qint64, qint64>> RecordSpanOf(const QString &text, qint64 count,
                                                      bool ordered) {
    // Exactly one colon is accepted, so "3" and "1:2:3" are both rejected.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool firstOk = false;
    bool lastOk = false;
    // Spaces around either number are allowed. Text that is not a number, or that overflows,
    // clears the ok flag.
    const qint64 first = parts[0].trimmed().toLongLong(&firstOk);
    const qint64 last = parts[1].trimmed().toLongLong(&lastOk);
    if (!firstOk || !lastOk)
        return std::nullopt;
    const auto a = RecordIndexOf(first, count);
    const auto b = RecordIndexOf(last, count);
    // When not ordered, a reversed span passes. With count 5, "-1:1" gives (4, 0).
    if (!a || !b || (ordered && *a > *b))
        return std::nullopt;
    return std::pair{*a, *b};
}
