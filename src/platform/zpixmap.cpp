#include "platform/zpixmap.h"

#include <bit>
#include <cstring>

namespace {
bool IsPlainBgrx(const ZPixmapFormat& f) {
    return f.bitsPerPixel == 32 && !f.msbFirst && f.redMask == 0xFF0000 &&
           f.greenMask == 0x00FF00 && f.blueMask == 0x0000FF;
}

uint32_t ReadPixel(const ZPixmapFormat& f, const uint8_t* p) {
    const int bytes = f.bitsPerPixel / 8;
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int shift = f.msbFirst ? 8 * (bytes - 1 - i) : 8 * i;
        value |= uint32_t(p[i]) << shift;
    }
    return value;
}

// Scales the channel under mask to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    const uint32_t value = (pixel & mask) >> shift;
    return uint8_t((value * 255 + max / 2) / max);
}
} // namespace

bool ZPixmapFormat::IsSupported() const {
    const bool depthOk = bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    return depthOk && redMask && greenMask && blueMask;
}

void ConvertZPixmapRow(const ZPixmapFormat& format, const uint8_t* src, int width, uint8_t* dst) {
    if (IsPlainBgrx(format)) {
        int x = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Four pixels (B, G, R, X each) at a time into three words.
            for (; x + 4 <= width; x += 4, src += 16, dst += 12) {
                uint32_t p[4];
                std::memcpy(p, src, sizeof p);
                const uint32_t out[3] = {(p[0] & 0xFFFFFF) | (p[1] << 24),
                                         ((p[1] >> 8) & 0xFFFF) | (p[2] << 16),
                                         ((p[2] >> 16) & 0xFF) | (p[3] << 8)};
                std::memcpy(dst, out, sizeof out);
            }
        }
        for (; x < width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        return;
    }
    const int step = format.bitsPerPixel / 8;
    for (int x = 0; x < width; ++x, src += step, dst += 3) {
        const uint32_t pixel = ReadPixel(format, src);
        dst[0] = Channel(pixel, format.blueMask);
        dst[1] = Channel(pixel, format.greenMask);
        dst[2] = Channel(pixel, format.redMask);
    }
}
