#pragma once

#include <QString>

// Whether the names `a` and `b` both exist and reach the same file: the same name, a link to it
// or, where the system has them, another hard link of it.
bool SameFile(const QString &a, const QString &b);
