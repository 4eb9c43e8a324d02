/*
 * Converts between a list of names and the "|"-joined text. Names are quoted only when they hold
 * the delimiter or a quote, and the splitter reads one field at a time until no delimiter is left.
 */
#include "FileList.h"

namespace {
constexpr QChar Quote = u'"';

QString QuotedName(const QString &name) {
    // For example, a b stays as it is, a|b becomes "a|b", and say"x becomes "say""x".
    if (!name.contains(FileListDelimiter) && !name.contains(Quote))
        return name;
    QString quoted = name;
    quoted.replace(Quote, QStringLiteral("\"\""));
    return Quote + quoted + Quote;
}
} // namespace

QString FileListText(const QStringList &names) {
    QStringList pieces;
    pieces.reserve(names.size());
    for (const QString &name : names)
        pieces.append(QuotedName(name));
    return pieces.join(FileListDelimiter);
}

QStringList SplitFileList(const QString &text) {
    QStringList names;
    if (text.isEmpty())
        return names;
    qsizetype pos = 0;
    while (true) {
        QString name;
        if (pos < text.size() && text[pos] == Quote) {
            // A quoted name runs to the next single quote; a doubled quote stands for one.
            ++pos;
            while (pos < text.size()) {
                if (text[pos] == Quote) {
                    if (pos + 1 < text.size() && text[pos + 1] == Quote) {
                        name += Quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                // An unclosed quote makes the rest of the text the name.
                name += text[pos++];
            }
            // Anything between the closing quote and the next delimiter belongs to the name.
        }
        // For example, a||b gives a, an empty name and b, because each field between delimiters is
        // kept.
        const qsizetype next = text.indexOf(FileListDelimiter, pos);
        name += text.mid(pos, next < 0 ? -1 : next - pos);
        names.append(name);
        if (next < 0)
            break;
        pos = next + 1;
    }
    return names;
}
