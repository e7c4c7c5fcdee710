#include "platform/aviframe.h"

#include "platform/jpegencoder.h"

JpegSettings MotionJpegSettings(const QImage& image, int quality) {
    // Frames of windows and text: every coefficient quantized alike and
    // Huffman tables made for the frame give a far smaller error for the
    // size than the standard tables (4:2:0 colour as ever, which players of
    // Motion JPEG all take).
    JpegSettings settings = JpegSettingsOf(image, quality);
    settings.tables = JpegTables::Flat;
    settings.optimizeCoding = true;
    return settings;
}

bool EncodeJpegFrame(const QImage& image, int quality, QByteArray& out) {
    // The frame's rows go to the encoder as they lie (24-bit BGR for the
    // movie's surface), without a converted copy.
    JpegMemoryOutput output(out);
    return EncodeJpeg(image, MotionJpegSettings(image, quality), output) && !out.isEmpty();
}
