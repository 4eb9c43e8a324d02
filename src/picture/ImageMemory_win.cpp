#include "ImageMemory.h"

void PreferLargePages(QImage &image) {
    // Large pages need a privilege an ordinary user does not have.
    Q_UNUSED(image);
}
