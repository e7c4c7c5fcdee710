#pragma once

#include "data/cdata.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdint>

// Builds small guides for the tests.

// A picture of one colour.
inline CImage SolidPicture(int width, int height, QColor color) {
    CImage image;
    image.Create(width, height);
    image.image().fill(color);
    return image;
}

// A picture whose rows have distinct grey levels, so that a copy that is
// shifted, cut off or stretched shows.
inline CImage RowPicture(int width, int height) {
    CImage image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y) {
        const int v = 40 + (y * 200) / std::max(1, height - 1);
        uchar* row = image.image().scanLine(y);
        std::fill(row, row + width * 3, uchar(v));
    }
    return image;
}

// Black and white pixels in a checkerboard: no block of it averages to a
// colour any of its pixels has.
inline CImage Checkerboard(int width, int height) {
    CImage image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.image().setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
    return image;
}

// Pixels of noise from seed: slow to encode, and a PNG of them is larger
// than a JPEG.
inline CImage NoisePicture(int width, int height, uint32_t seed) {
    CImage image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.GetBits() + y * image.GetPitch();
        for (int i = 0; i < width * 3; ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            row[i] = uchar(seed);
        }
    }
    return image;
}

inline void AddPage(CData& data, CImage image, int captureNumber, const QString& text) {
    data.pages.emplace_back(std::move(image), captureNumber, text);
}
