// The file set's text form on arbitrary text and names: any text splits, a text that is not
// empty gives at least one name (the reload counts on it), and every list of names, quotes and
// delimiters in them included, comes back from its text exactly.

#include "FileList.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

namespace {

bool NeedsQuotes(const QString &name) {
    return name.contains(FileListDelimiter) || name.contains(u'"');
}

void CheckRoundTrip(const QStringList &names) {
    // The one list that cannot come back: a single empty name has the empty text, which is the
    // empty list's.
    if (names == QStringList{QString()})
        return;
    const QString text = FileListText(names);
    FuzzCheck(SplitFileList(text) == names, "names come back from their text");
    bool plain = true;
    for (const QString &name : names)
        plain = plain && !NeedsQuotes(name);
    if (plain)
        FuzzCheckEqual(text, names.join(FileListDelimiter), "plain names are joined as they are");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    // The bytes as a text, as a reload is given it.
    const QStringList split = SplitFileList(text);
    FuzzCheck(text.isEmpty() == split.isEmpty(), "only the empty text gives no names");
    CheckRoundTrip(split);

    // The bytes as names, cut at every NUL (a character no file name holds).
    CheckRoundTrip(text.split(QChar(0)));
    return 0;
}
