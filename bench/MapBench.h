#pragma once

// Drawing the map under an 800 × 800 plot for a site on a coast: the first time (the built-in
// data loaded and decoded, the lines within reach projected), the same plot again (kept), another
// coastal site (projected anew from the loaded data) and another scale of the same site.
void MeasureMap();
