#pragma once

#include <QByteArray>
#include <QImage>

#include "platform/jpegencoder.h"

#include <cstdint>

// Bytes of one row of an uncompressed 24-bit frame: blue, green, red for each
// pixel, padded to a multiple of 4 bytes.
constexpr int64_t DibRowBytes(int width) {
    return (int64_t(width) * 24 + 31) / 32 * 4;
}
constexpr int64_t DibFrameBytes(int width, int height) {
    return DibRowBytes(width) * height;
}

// The picture as one JPEG image for a Motion JPEG stream: quality 0 to 100,
// or -1 for 75, the scale of flat quantization tables (75 quantizes in steps
// of 16), with Huffman tables made for the frame. False when the encoder
// fails.
bool EncodeJpegFrame(const QImage& image, int quality, QByteArray& out);
// The settings of such a frame for a picture bearing the markers of image.
JpegSettings MotionJpegSettings(const QImage& image, int quality);
