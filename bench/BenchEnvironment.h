#pragma once

#include <QString>

// Keeps the benchmark away from the user's desktop and settings: everything runs on the offscreen
// platform, and the settings, configuration and cache folders all lie inside `folder`.

// Call before the QApplication exists (the platform is chosen when it is created).
void PrepareBenchEnvironment(const QString &folder);

// Call before the first window exists; points both settings scopes into `folder`.
void IsolateBenchSettings(const QString &folder);
