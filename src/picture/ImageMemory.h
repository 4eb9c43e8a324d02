#pragma once

#include <QImage>

// Asks the system to back a large image's pixels with its largest memory pages where it can, so
// that a picture of hundreds of megabytes takes hundreds of page faults rather than tens of
// thousands when it is first filled. Call it before the pixels are first written; it changes
// nothing the image holds, and does nothing where there is no such request.
void PreferLargePages(QImage &image);
