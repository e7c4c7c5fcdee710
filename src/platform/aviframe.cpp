#include "platform/aviframe.h"

#include "platform/jpegencoder.h"

bool EncodeJpegFrame(const QImage& image, int quality, QByteArray& out) {
    // The frame's rows go to the encoder as they lie (24-bit BGR for the
    // movie's surface), without a converted copy.
    return EncodeJpeg(image, quality, out);
}
