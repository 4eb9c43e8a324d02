/*
 * Adds a note to LegendHint's text when a skipped name reads as a render option, and otherwise
 * returns that text unchanged.
 */
#include "NameHint.h"

#include "Legend.h"
#include "RenderOptions.h"

QString NameHint(const QString &name, TNameState state) {
    const QString hint = LegendHint(name, state);
    const bool skipped = state == TNameState::Missing || state == TNameState::NotAFile;
    if (skipped && NamesRenderOption(name))
        return hint + QStringLiteral(" (a vireon-render option)");
    return hint;
}
