#include "PngEncoder.h"

#include <QColorSpace>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int MaxPaletteColours = 256;
constexpr int PngColourTypePalette = 3;
constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int PngSignatureSize = 8;
constexpr qsizetype CompressPrefixSize = 4; // qCompress's own length before the zlib stream

// The CRC of the PNG chunks (ISO 3309, as zlib's crc32).
class TCrcTable {
public:
    TCrcTable() {
        for (quint32 n = 0; n < FTable.size(); ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            FTable[n] = c;
        }
    }
    quint32 crc(const char *data, qsizetype size, quint32 crc = 0xffffffffu) const {
        for (qsizetype i = 0; i < size; ++i)
            crc = FTable[(crc ^ quint8(data[i])) & 0xffu] ^ (crc >> 8);
        return crc;
    }

private:
    std::array<quint32, 256> FTable{};
};

void AppendUint32(QByteArray &bytes, quint32 value) {
    char big[4];
    qToBigEndian(value, big);
    bytes.append(big, sizeof big);
}

void AppendChunk(QByteArray &png, const char type[4], const char *data, qsizetype size) {
    static const TCrcTable table;
    AppendUint32(png, quint32(size));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data, size);
    const quint32 crc = table.crc(png.constData() + start, png.size() - start) ^ 0xffffffffu;
    AppendUint32(png, crc);
}

// The colours of the image, in the order they first appear; empty when there are more than 256.
std::vector<QRgb> PaletteOf(const QImage &image) {
    std::vector<QRgb> palette;
    const int width = image.width();
    const int height = image.height();
    QRgb last = 0; // never a colour: every one is opaque
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb colour = line[x] | 0xff000000u;
            if (colour == last)
                continue;
            last = colour;
            if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
                if (palette.size() == MaxPaletteColours)
                    return {};
                palette.push_back(colour);
            }
        }
    }
    return palette;
}

int BitDepthFor(std::size_t colours) {
    if (colours <= 2)
        return 1;
    if (colours <= 4)
        return 2;
    if (colours <= 16)
        return 4;
    return 8;
}

// Finds a colour's index, most recent first: a plot's rows are long runs of one colour.
class TIndexOf {
public:
    explicit TIndexOf(const std::vector<QRgb> &palette)
        : FPalette(palette) {}
    int operator()(QRgb colour) {
        if (colour == FLastColour)
            return FLastIndex;
        const auto found = std::find(FPalette.begin(), FPalette.end(), colour);
        FLastColour = colour;
        FLastIndex = int(found - FPalette.begin());
        return FLastIndex;
    }

private:
    const std::vector<QRgb> &FPalette;
    QRgb FLastColour = 0;
    int FLastIndex = -1;
};

// One row as PNG stores it: the filter byte (none), then the indexes packed from the high bits.
void PackRow(const QRgb *pixels, int width, int depth, TIndexOf &indexOf, uchar *out) {
    *out++ = 0;
    const int perByte = 8 / depth;
    for (int x = 0; x < width; x += perByte) {
        uchar byte = 0;
        const int end = std::min(width, x + perByte);
        for (int i = x; i < end; ++i)
            byte |= uchar(indexOf(pixels[i] | 0xff000000u) << (8 - depth * (i - x + 1)));
        *out++ = byte;
    }
}

bool IsPlainOpaque(const QImage &image) {
    return image.format() == QImage::Format_RGB32 && !image.colorSpace().isValid() &&
           image.textKeys().isEmpty() && !image.isNull();
}

} // namespace

std::optional<QByteArray> EncodePalettePng(QImage &image) {
    if (!IsPlainOpaque(image))
        return std::nullopt;
    const std::vector<QRgb> palette = PaletteOf(image);
    if (palette.empty())
        return std::nullopt;
    const int depth = BitDepthFor(palette.size());
    const int width = image.width();
    const int height = image.height();
    const int dotsX = image.dotsPerMeterX();
    const int dotsY = image.dotsPerMeterY();
    const qsizetype rowBytes = 1 + (qsizetype(width) * depth + 7) / 8;
    const qsizetype packedSize = rowBytes * height;

    // Packed row y ends before pixel row y + 1 begins, so rows are packed in place from the top,
    // each from a copy of its pixels.
    const bool inPlace = image.isDetached() && image.bytesPerLine() >= rowBytes;
    QByteArray own;
    uchar *packed = nullptr;
    if (inPlace) {
        packed = image.bits();
    } else {
        own.resize(packedSize);
        packed = reinterpret_cast<uchar *>(own.data());
    }
    std::vector<QRgb> row(static_cast<std::size_t>(width));
    TIndexOf indexOf(palette);
    for (int y = 0; y < height; ++y) {
        std::memcpy(row.data(), image.constScanLine(y), std::size_t(width) * sizeof(QRgb));
        PackRow(row.data(), width, depth, indexOf, packed + y * rowBytes);
    }
    QByteArray zlib = qCompress(reinterpret_cast<const uchar *>(packed), packedSize, -1);
    image = QImage(); // the pixels are no longer needed: free them before the file grows
    own = QByteArray();
    if (zlib.size() <= CompressPrefixSize)
        throw std::bad_alloc(); // the only way qCompress fails

    QByteArray png(PngSignature, PngSignatureSize);
    char header[13];
    qToBigEndian(quint32(width), header);
    qToBigEndian(quint32(height), header + 4);
    header[8] = char(depth);
    header[9] = char(PngColourTypePalette);
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering (each row says "none")
    header[12] = 0; // not interlaced
    AppendChunk(png, "IHDR", header, sizeof header);
    QByteArray plte;
    for (const QRgb colour : palette) {
        plte.append(char(qRed(colour)));
        plte.append(char(qGreen(colour)));
        plte.append(char(qBlue(colour)));
    }
    AppendChunk(png, "PLTE", plte.constData(), plte.size());
    if (dotsX > 0 && dotsY > 0) {
        char physical[9];
        qToBigEndian(quint32(dotsX), physical);
        qToBigEndian(quint32(dotsY), physical + 4);
        physical[8] = 1; // per metre
        AppendChunk(png, "pHYs", physical, sizeof physical);
    }
    AppendChunk(png, "IDAT", zlib.constData() + CompressPrefixSize,
                zlib.size() - CompressPrefixSize);
    zlib = QByteArray();
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}
