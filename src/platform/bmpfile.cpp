#include "platform/bmpfile.h"

#include "platform/cimage.h"
#include "platform/picturebudget.h"
#include "platform/regularfile.h"

#include <QIODevice>
#include <QSize>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>

namespace {
constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;

void put16(uchar* p, quint16 v) {
    p[0] = uchar(v);
    p[1] = uchar(v >> 8);
}
void put32(uchar* p, quint32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uchar(v >> (8 * i));
}
quint16 get16(const uchar* p) {
    return quint16(p[0] | (p[1] << 8));
}
quint32 get32(const uchar* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
} // namespace

bool WriteBmp24(QIODevice& device, const QImage& image) {
    if (image.isNull() || image.format() != QImage::Format_BGR888)
        return false;
    const qint64 pitch = image.bytesPerLine();
    const qint64 pixelBytes = pitch * image.height();
    const qint64 fileSize = kFileHeader + kInfoHeader + pixelBytes;
    if (fileSize > 0xFFFFFFFFLL)
        return false;

    uchar header[kFileHeader + kInfoHeader] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, quint32(fileSize));
    put32(header + 10, kFileHeader + kInfoHeader);
    uchar* info = header + kFileHeader;
    put32(info, kInfoHeader);
    put32(info + 4, quint32(image.width()));
    put32(info + 8, quint32(-image.height())); // top-down rows
    put16(info + 12, 1);
    put16(info + 14, 24);
    put32(info + 20, quint32(pixelBytes));
    put32(info + 24, 2835); // 72 dpi
    put32(info + 28, 2835);

    return device.write(reinterpret_cast<const char*>(header), sizeof header) ==
               qint64(sizeof header) &&
           device.write(reinterpret_cast<const char*>(image.constBits()), pixelBytes) == pixelBytes;
}

namespace {
// What the headers of a BMP file say, as far as reading needs it.
struct BmpHeader {
    quint32 infoSize = 0;
    quint64 offset = 0; // where the pixels start
    qint64 width = 0;
    qint64 height = 0; // rows, counted positive
    bool topDown = false;
    quint16 bpp = 0;
    quint32 compression = 0;
};

constexpr quint32 kRgb = 0;       // uncompressed
constexpr quint32 kBitFields = 3; // uncompressed, with colour masks

// Reads the headers; false for headers no reader can take.
bool parseHeader(const uchar* bytes, qint64 count, BmpHeader& h) {
    if (count < kFileHeader + 4)
        return false;
    const uchar* info = bytes + kFileHeader;
    h.offset = get32(bytes + 10);
    h.infoSize = get32(info);
    quint16 planes = 0;
    if (h.infoSize == 12) { // the oldest header: 16-bit sizes, rows bottom-up
        if (count < kFileHeader + 12)
            return false;
        h.width = get16(info + 4);
        h.height = get16(info + 6);
        planes = get16(info + 8);
        h.bpp = get16(info + 10);
        h.compression = kRgb;
    } else {
        // The later headers all begin with the 40 bytes of the first of them.
        static constexpr quint32 known[] = {40, 52, 56, 64, 108, 124};
        if (std::find(std::begin(known), std::end(known), h.infoSize) == std::end(known) ||
            count < kFileHeader + kInfoHeader)
            return false;
        const qint32 rawHeight = qint32(get32(info + 8));
        h.width = qint32(get32(info + 4));
        h.topDown = rawHeight < 0;
        h.height = h.topDown ? -qint64(rawHeight) : qint64(rawHeight);
        planes = get16(info + 12);
        h.bpp = get16(info + 14);
        h.compression = get32(info + 16);
    }
    static constexpr quint16 depths[] = {1, 4, 8, 16, 24, 32};
    if (planes != 1 || std::find(std::begin(depths), std::end(depths), h.bpp) == std::end(depths))
        return false;
    // Only uncompressed pixels: run-length coded files leave pixels unset when
    // they skip or end early, and nothing short of decoding them shows whether
    // they are complete.
    if (h.compression != kRgb && !(h.compression == kBitFields && (h.bpp == 16 || h.bpp == 32)))
        return false;
    if (h.topDown && h.infoSize == 12)
        return false;
    if (h.width > INT_MAX || h.height > INT_MAX || !CImage::SizeFits(int(h.width), int(h.height)))
        return false;
    // The pixels come after the headers (and the colour masks that follow a
    // 40-byte header), never out of them.
    quint64 headersEnd = quint64(kFileHeader) + h.infoSize;
    if (h.compression == kBitFields && h.infoSize == kInfoHeader)
        headersEnd += 12;
    return h.offset >= headersEnd;
}

// The bytes of one row: the pixels, padded to a multiple of 4.
qint64 rowBytes(const BmpHeader& h) {
    return (h.width * h.bpp + 31) / 32 * 4;
}
} // namespace

namespace {
// Reads and checks the headers against the file's size; for Done and
// OtherBmp, h holds them.
BmpRead readHeader(RegularFile& file, BmpHeader& h) {
    uchar header[kFileHeader + kInfoHeader];
    const qint64 count = file.ReadAt(0, header, sizeof header);
    if (count < 2 || header[0] != 'B' || header[1] != 'M')
        return BmpRead::NotBmp;
    if (!parseHeader(header, count, h))
        return BmpRead::Broken;
    // Sizes are bounded above, so none of this can overflow.
    const qint64 pixelBytes = rowBytes(h) * h.height;
    if (h.offset + quint64(pixelBytes) > quint64(file.Size()))
        return BmpRead::Broken; // cut short: the missing rows would be made up
    if (h.bpp != 24 || h.compression != kRgb)
        return BmpRead::OtherBmp;
    return BmpRead::Done;
}
} // namespace

BmpRead ReadBmpSize(RegularFile& file, QSize& size) {
    size = QSize();
    BmpHeader h;
    const BmpRead read = readHeader(file, h);
    if (read == BmpRead::Done || read == BmpRead::OtherBmp)
        size = QSize(int(h.width), int(h.height));
    return read;
}

bool ReadBmpLayout(RegularFile& file, BmpLayout& layout) {
    BmpHeader h;
    if (readHeader(file, h) != BmpRead::Done)
        return false;
    layout.offset = qint64(h.offset);
    layout.pitch = rowBytes(h);
    layout.width = int(h.width);
    layout.height = int(h.height);
    layout.topDown = h.topDown;
    return true;
}

BmpRead ReadBmp(RegularFile& file, QImage& image, PictureBudget* budget) {
    image = QImage();
    BmpHeader h;
    if (const BmpRead read = readHeader(file, h); read != BmpRead::Done)
        return read;
    const qint64 pitch = rowBytes(h);
    const qint64 pixelBytes = pitch * h.height;

    if (budget && !budget->Take(pixelBytes))
        return BmpRead::NoMemory;
    QImage result(int(h.width), int(h.height), QImage::Format_BGR888);
    if (result.isNull()) {
        if (budget)
            budget->Give(pixelBytes);
        return BmpRead::NoMemory;
    }
    if (result.bytesPerLine() != pitch ||
        file.ReadAt(qint64(h.offset), result.bits(), pixelBytes) != pixelBytes) {
        if (budget)
            budget->Give(pixelBytes);
        return BmpRead::Broken;
    }
    if (!h.topDown) {
        const auto row = std::make_unique<uchar[]>(size_t(pitch));
        for (qint64 y = 0; y < h.height / 2; ++y) {
            uchar* a = result.scanLine(int(y));
            uchar* b = result.scanLine(int(h.height - 1 - y));
            std::memcpy(row.get(), a, size_t(pitch));
            std::memcpy(a, b, size_t(pitch));
            std::memcpy(b, row.get(), size_t(pitch));
        }
    }
    image = std::move(result);
    return BmpRead::Done;
}
