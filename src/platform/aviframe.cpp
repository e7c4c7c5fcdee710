#include "platform/aviframe.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstring>

void EncodeDibFrame(const QImage& image, QByteArray& out) {
    QImage converted;
    const QImage* source = &image;
    if (image.format() != QImage::Format_BGR888) {
        converted = image.convertToFormat(QImage::Format_BGR888);
        source = &converted;
    }
    const int width = source->width();
    const int height = source->height();
    const int64_t rowBytes = DibRowBytes(width);
    out.resize(qsizetype(rowBytes * height));
    char* dest = out.data();
    const size_t pixelBytes = size_t(width) * 3;
    for (int y = height - 1; y >= 0; --y, dest += rowBytes) {
        std::memcpy(dest, source->constScanLine(y), pixelBytes);
        std::memset(dest + pixelBytes, 0, size_t(rowBytes) - pixelBytes);
    }
}

bool EncodeJpegFrame(const QImage& image, int quality, QByteArray& out) {
    out.resize(0);
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    return writer.write(image) && !out.isEmpty();
}

bool JpegEncoderAvailable() {
    return QImageWriter::supportedImageFormats().contains("jpeg");
}
