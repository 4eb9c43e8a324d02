#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window's outer frame goes so that its title bar can be reached. `frame` is the frame's
// rectangle at the saved position and `titleHeight` the height of its title bar; `screens` are
// the screens' available areas. A title bar that lies on some screen, its full height and at
// least TitleGrip pixels (or its whole width) across, keeps the saved position exactly. Any other
// position, from an unplugged monitor or absurd values, moves to the nearest screen: as little as
// puts the frame inside it, or its top-left corner where the frame is larger than the screen.
QPoint PlaceOnScreen(const QRect &frame, int titleHeight, const QList<QRect> &screens);

inline constexpr int TitleGrip = 100;

// The available areas of the screens there are now, in the coordinates of window positions.
QList<QRect> AvailableScreenAreas();

// The height of the title bar that the window manager gives `window`: its frame's top edge once
// it is known, else what the window's style takes for a title bar.
int TitleBarHeight(const QWidget &window);

// Whether the window system tells a program where its windows are and lets it place them. A
// Wayland compositor does neither: the position Qt reports there is no place on any screen.
bool WindowPositionsKnown();
