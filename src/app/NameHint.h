#pragma once

#include "FileCheck.h"

#include <QString>

// The hint of a listed name's legend label: LegendHint's, and for a name that was skipped and is
// written as an option of vireon-render ("--record"), " (a vireon-render option)" after it: the
// window takes every argument for a file name.
QString NameHint(const QString &name, TNameState state);
