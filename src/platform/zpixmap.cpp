#include "platform/zpixmap.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PICTRA_X86_SHUFFLE 1
#endif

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

// Four pixels (B, G, R, X each) at a time into three words.
void DropPadWords(const uint8_t*& src, uint8_t*& dst, int& x, int width) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= width; x += 4, src += 16, dst += 12) {
            uint32_t p[4];
            std::memcpy(p, src, sizeof p);
            const uint32_t out[3] = {(p[0] & 0xFFFFFF) | (p[1] << 24),
                                     ((p[1] >> 8) & 0xFFFF) | (p[2] << 16),
                                     ((p[2] >> 16) & 0xFF) | (p[3] << 8)};
            std::memcpy(dst, out, sizeof out);
        }
    }
}

#ifdef PICTRA_X86_SHUFFLE
// Sixteen pixels at a time with byte shuffles: a full-HD screen is turned in
// a fraction of the time the word-wise way takes, which is what a copy of
// the screen on a click waits for.
__attribute__((target("ssse3"))) void DropPadShuffled(const uint8_t*& src, uint8_t*& dst, int& x,
                                                      int width) {
    // The three colour bytes of four pixels to the low twelve bytes.
    const __m128i pick = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    for (; x + 16 <= width; x += 16, src += 64, dst += 48) {
        const __m128i a =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), pick);
        const __m128i b =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16)), pick);
        const __m128i c =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32)), pick);
        const __m128i d =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 48)), pick);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16),
                         _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32),
                         _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
}

const bool kHasShuffle = [] {
    __builtin_cpu_init(); // may run before the constructors that would do it
    return __builtin_cpu_supports("ssse3") != 0;
}();
#endif
} // namespace

bool ZPixmapFormat::IsSupported() const {
    const bool depthOk = bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    return depthOk && redMask && greenMask && blueMask;
}

void ConvertZPixmapRow(const ZPixmapFormat& format, const uint8_t* src, int width, uint8_t* dst) {
    if (IsPlainBgrx(format)) {
        int x = 0;
#ifdef PICTRA_X86_SHUFFLE
        if (kHasShuffle)
            DropPadShuffled(src, dst, x, width);
#endif
        DropPadWords(src, dst, x, width);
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
