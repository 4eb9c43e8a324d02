#pragma once

// Qt's raster drawing splits a large fill or image conversion over the application's global
// thread pool, which starts as many threads as the processor reports (all of a many-core
// machine's, however few the program may use). The window's pictures are a few hundred pixels a
// side, drawn in microseconds, so starting those threads costs more than it saves: the window
// keeps its drawing on its own thread. Called once, after the application object is made.
void KeepDrawingOnItsThread();
