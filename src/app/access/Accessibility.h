#pragma once

class TFormVireon;

// Makes the main window readable to screen readers through Qt's accessibility layer: the window
// is a frame named by its caption, every control gets a name and, where it helps, a description,
// the plot is a chart that names the files drawn, the legend labels tell their file and colour,
// the Raw Data view offers its text, and changes of the legend and of the mouse readout are
// announced. Call once, after the window's own connections are made.
void InstallAccessibility(TFormVireon *window);
