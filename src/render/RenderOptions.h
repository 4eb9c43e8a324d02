#pragma once

#include <QString>
#include <QStringList>

// The long options of vireon-render, without their leading "--"; not "help" and "version", which
// the window answers as well.
const QStringList &RenderOptionNames();

// Whether `argument` is written as one of those options: "--record", or "--record=5".
bool NamesRenderOption(const QString &argument);
