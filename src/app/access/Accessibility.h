#pragma once

class TFormVireon;

// Makes the main window readable to screen readers through Qt's accessibility layer: the window
// is a frame named by its caption, every control gets a name and, where it helps, a description,
// the plot is a chart that names the files drawn, the legend labels tell their file and colour,
// the Raw Data view offers its text, and changes of the legend and of the mouse readout are
// announced. Call once, after the window's own connections are made.
void InstallAccessibility(TFormVireon *window);

// Lets this program's controls answer with interfaces of their own. Call before the controls are
// made: an interface that Qt made for a control while it was built is kept for its lifetime.
void InstallAccessibleFactory();
