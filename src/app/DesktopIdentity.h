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

// Gives the application its desktop file name and its windows the program icon. Called once,
// after the application object is made.
void ApplyDesktopIdentity();
