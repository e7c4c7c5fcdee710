#pragma once

#include <cstddef>
#include <cstdint>

// The palette of one GIF frame, made for that frame's picture: a picture of
// 256 colours or fewer keeps them exactly; one of more gets 256 colours by
// median cut (boxes of the colours present split at their median, weighted
// by how many pixels have them, each box's colour the mean of its pixels).
// Pixels take their box's colour, without dithering: window text and edges
// stay clean, and flat areas stay flat.

// Maps width x height pixels of 24-bit RGB (rows of rgbStride bytes) to
// indices (rows of indexStride bytes) into palette, filled with 0xFFRRGGBB
// entries (the rest of the 256 set to black). Returns the colours used.
int MakeGifPalette(const uint8_t* rgb, ptrdiff_t rgbStride, int width, int height, uint8_t* indices,
                   ptrdiff_t indexStride, uint32_t palette[256]);
