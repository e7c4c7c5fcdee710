#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

// The JPEG file Qt's own writer makes of a picture's RGB rows at a quality
// (-1: its default), as the program wrote its pictures before it had an
// encoder of its own: the files the encoder's are compared with.
inline QByteArray QtWriterJpeg(const QImage& picture, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888)))
        return QByteArray();
    return bytes;
}
