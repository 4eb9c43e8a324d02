#include "RawListing.h"

#include "DegreeSign.h"
#include "ValueFormat.h"

#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {
#ifdef Q_OS_LINUX
// Storage for a big file is mapped straight from the system and asks for 2 MiB pages: its first
// load then faults in a few hundred pages rather than a few hundred thousand, and reading and
// scrolling through it miss the address cache far less. Small files keep using the heap.
constexpr size_t HugePageBytes = size_t(2) << 20;
constexpr size_t MappedStorageBytes = 4 * HugePageBytes;

// A mapping of `bytes` bytes (a multiple of HugePageBytes) that starts on a huge page boundary,
// or nullptr.
void *MapAligned(size_t bytes) {
    const size_t slack = HugePageBytes;
    void *mapped =
        ::mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<quintptr>(mapped);
    const quintptr aligned = (start + slack - 1) & ~quintptr(slack - 1);
    const size_t head = aligned - start;
    if (head > 0)
        ::munmap(mapped, head);
    if (slack - head > 0)
        ::munmap(reinterpret_cast<void *>(aligned + bytes), slack - head);
    // Only a request: without transparent huge pages the mapping works as it is.
    ::madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}
#endif
} // namespace

void TRawListing::TStorageRelease::operator()(double *values) const {
#ifdef Q_OS_LINUX
    if (Bytes > 0) {
        ::munmap(values, Bytes);
        return;
    }
#endif
    delete[] values;
}

TRawListing::TStorage TRawListing::allocate(qsizetype values) {
    const size_t bytes = size_t(values) * sizeof(double);
#ifdef Q_OS_LINUX
    if (bytes >= MappedStorageBytes) {
        const size_t rounded = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
        void *mapped = MapAligned(rounded);
        if (!mapped)
            throw std::bad_alloc();
        return TStorage(static_cast<double *>(mapped), TStorageRelease{rounded});
    }
#endif
    return TStorage(new double[size_t(values)], TStorageRelease{0});
}

double *TRawListing::prepare(qsizetype records) {
    // Keep the storage across reloads of the same files, but give back most of it when a much
    // smaller file follows a big one.
    constexpr qsizetype KeepSlack = 2;
    // A file that grows, as a followed file does record by record, leaves room for an eighth
    // more, so that not every reload of it needs new storage (room never touched costs no memory).
    constexpr qsizetype GrowthRoom = 8;
    if (records > FCapacity || records * KeepSlack < FCapacity) {
        const qsizetype capacity =
            records > FCapacity && FCapacity > 0 ? records + records / GrowthRoom : records;
        FValues.reset();
        FCapacity = 0;
        FValues = allocate(capacity * ValuesPerRecord);
        FCapacity = capacity;
    }
    return FValues.get();
}

void TRawListing::appendLineText(QString &out, qsizetype line, QChar decimalPoint) const {
    const qsizetype record = line / BearingCount;
    const int bearing = int(line % BearingCount);
    const double *values = recordValues(record);
    AppendRawDataLine(out, bearing, values[bearing], values[BearingCount + bearing], decimalPoint);
}

QString TRawListing::lineText(qsizetype line, QChar decimalPoint) const {
    QString text;
    appendLineText(text, line, decimalPoint);
    return text;
}

void AppendRawDataLine(QString &out, int bearing, double range, double aux, QChar decimalPoint) {
    // "%.3d": at least three digits, zero padded; bearings are 0..359.
    const char16_t digits[3] = {char16_t(u'0' + bearing / 100 % 10),
                                char16_t(u'0' + bearing / 10 % 10), char16_t(u'0' + bearing % 10)};
    out.append(QStringView(digits, 3));
    out.append(DegreeSign);
    out.append(u"  ");
    AppendFixed1(out, range, decimalPoint);
    out.append(u"  ");
    AppendFixed1(out, aux, decimalPoint);
}

QString RawDataLine(int bearing, double range, double aux, QChar decimalPoint) {
    QString text;
    AppendRawDataLine(text, bearing, range, aux, decimalPoint);
    return text;
}
