#include "platform/aviframe.h"

#include <QBuffer>
#include <QImageWriter>

bool EncodeJpegFrame(const QImage& image, int quality, QByteArray& out) {
    out.resize(0);
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // The encoder takes RGB rows as they are; any other layout it converts
    // row by row, which is far slower than one conversion up front.
    const bool direct = image.format() == QImage::Format_RGB888;
    return writer.write(direct ? image : image.convertToFormat(QImage::Format_RGB888)) &&
           !out.isEmpty();
}

bool JpegEncoderAvailable() {
    return QImageWriter::supportedImageFormats().contains("jpeg");
}
