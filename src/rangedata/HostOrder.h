#pragma once

#include <QtGlobal>

#include <bit>
#include <cstring>

// Range files store little-endian doubles; on a big-endian host they are turned around in place.
inline void SwapToHostOrder(double *values, qsizetype count) {
    if constexpr (std::endian::native == std::endian::big) {
        for (qsizetype i = 0; i < count; ++i) {
            quint64 bits;
            std::memcpy(&bits, values + i, sizeof bits);
            bits = __builtin_bswap64(bits);
            std::memcpy(values + i, &bits, sizeof bits);
        }
    } else {
        Q_UNUSED(values);
        Q_UNUSED(count);
    }
}
