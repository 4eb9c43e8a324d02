#pragma once

#include <QIcon>
#include <QString>

// How the desktop knows the program: one id names its desktop entry, its AppStream component and
// its icon, and the running program tells the window system that name, so that task bars and
// docks match its windows to the entry.

// The desktop id, "com.kestova.vireon" (the desktop entry is the id plus ".desktop").
QString DesktopId();

// The icon theme's icon of that name, else the icon built into the program in every installed
// size.
QIcon ProgramIcon();

// The built-in icon for the windows, cheap to map: the sizes a window manager shows, each decoded
// when it is drawn. No icon theme is asked (its look-up cost a quarter of the start-up on X11):
// the desktop shows the theme's icon through the desktop entry, which the desktop file name
// matches the windows to.
QIcon WindowIcon();

// Gives the application its desktop file name, and its windows the built-in icon once the first
// window has painted (so that mapping it does not wait for the icon). Called once, after the
// application object is made.
void ApplyDesktopIdentity();
