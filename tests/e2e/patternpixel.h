#pragma once

#include <cstdint>

// The colour the pattern window paints at (x, y) of its client area: every
// pixel of a row differs from its neighbours in all three channels, so a
// copy shifted by one pixel or with swapped channels cannot pass for it.
struct PatternRgb {
    uint8_t r, g, b;
};

inline PatternRgb PatternPixel(int x, int y) {
    return {uint8_t(x * 3 + y), uint8_t(y * 5 + x * 7), uint8_t((x ^ y) + 11)};
}
