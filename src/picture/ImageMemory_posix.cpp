#include "ImageMemory.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void PreferLargePages(QImage &image) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t LargePage = 2u << 20;
    if (image.sizeInBytes() < qsizetype(4 * LargePage))
        return;
    // Only whole large pages inside the pixels: the memory around them is not ours to advise.
    const auto begin = reinterpret_cast<std::uintptr_t>(image.bits());
    const auto end = begin + std::uintptr_t(image.sizeInBytes());
    const std::uintptr_t first = (begin + LargePage - 1) & ~(LargePage - 1);
    const std::uintptr_t last = end & ~(LargePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(image);
#endif
}
