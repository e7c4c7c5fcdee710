#pragma once

#include <cstdint>

// How the X server lays out the pixels of a ZPixmap image: bits per pixel,
// byte order and the visual's colour masks.
struct ZPixmapFormat {
    int bitsPerPixel = 32;
    bool msbFirst = false;
    uint32_t redMask = 0xFF0000;
    uint32_t greenMask = 0x00FF00;
    uint32_t blueMask = 0x0000FF;

    // Whether ConvertZPixmapRow can read this layout.
    bool IsSupported() const;
};

// Converts one row of width pixels of a ZPixmap image into 24-bit B, G, R
// bytes. The common layout (32 bits, least significant byte first, 8 bits per
// colour) is copied by dropping the pad byte; others go through the masks.
void ConvertZPixmapRow(const ZPixmapFormat& format, const uint8_t* src, int width, uint8_t* dst);
