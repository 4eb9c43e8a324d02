#pragma once

#include <QString>
#include <QStringList>

// vireon-render: the window's picture of a file set, written to a PNG or SVG file without a
// window, for scripts and cron.
//
//   vireon-render -o OUT.png|OUT.svg [--size N] [--blocking 1|3|5|10]
//                 [--smoothing none|smoothed|more] [--units nm|km] [--no-legend]
//                 [--rings design|fit] [--labels] [--bearings] [--allow-missing]
//                 [--record N | --envelope A:B | --change A:B] [--history OUT.png|OUT.svg]
//                 [--max-range R] [--site LAT,LON [--map]] [--history-csv OUT.csv]
//                 [--interval SECONDS] FILE…
//   vireon-render --site LAT,LON -o OUT.geojson|OUT.kml [...] FILE…
//   --max-range R draws as if R were the largest range: one scale for a series of pictures.

// Exit statuses.
inline constexpr int RenderOk = 0;
inline constexpr int RenderBadFile = 1;        // a file could not be read, or the output written
inline constexpr int RenderBadCommandLine = 2; // also a record or span outside the files

inline constexpr int RenderDefaultSize = 800;
inline constexpr int RenderMinSize = 100;
inline constexpr int RenderMaxSize = 8000;

// Runs the command for `arguments` (the program name first), printing help and version on
// standard output and every complaint on standard error. Needs a QGuiApplication. Nothing is
// written unless every file was read.
int RunRenderCommand(const QStringList &arguments);
