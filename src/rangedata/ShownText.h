#pragma once

#include <QString>

// `text` (a file name, say) as it may be shown or read out: control characters (C0, DEL, C1)
// become \xHH, and the characters that reorder or hide text (bidirectional marks, embeddings,
// overrides and isolates, line and paragraph separators) \uHHHH, so that a name can neither cut
// a line short nor make itself read as another. Everything else is kept as it is.
QString EscapedForShowing(const QString &text);
