/*
 * Holds vireon-render's long option names and tells whether an argument is written as one, with or
 * without an "=value" part.
 */
#include "RenderOptions.h"

const QStringList &RenderOptionNames() {
    // Built once, on the first call, and returned by reference to every caller.
    static const QStringList names{
        QStringLiteral("size"),    QStringLiteral("blocking"),    QStringLiteral("smoothing"),
        QStringLiteral("units"),   QStringLiteral("no-legend"),   QStringLiteral("rings"),
        QStringLiteral("labels"),  QStringLiteral("bearings"),    QStringLiteral("allow-missing"),
        QStringLiteral("record"),  QStringLiteral("envelope"),    QStringLiteral("change"),
        QStringLiteral("history"), QStringLiteral("max-range"),   QStringLiteral("site"),
        QStringLiteral("map"),     QStringLiteral("history-csv"), QStringLiteral("interval")};
    return names;
}

bool NamesRenderOption(const QString &argument) {
    if (!argument.startsWith(QLatin1String("--")))
        return false;
    // Text before the first '=': "--record=5" gives "record", and "--record" gives "record" too.
    const QString name = argument.mid(2).section(QLatin1Char('='), 0, 0);
    return RenderOptionNames().contains(name);
}
