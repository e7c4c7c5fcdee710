#pragma once

#include "platform/fileerror.h"

#include <QImage>
#include <QString>

class QIODevice;

// 24-bit uncompressed BMP files, the project folder's picture format. The writer
// stores rows top-down (a negative height), so the image's rows go to the file
// in one write; the reader takes both row orders.

// Writes a Format_BGR888 image to an open device. False when the image cannot
// be stored as one (another format, more than 4 GB) or the device refused a
// write: the device's own error then says why.
bool WriteBmp24(QIODevice& device, const QImage& image);

// Reads a 24-bit uncompressed BMP straight into a Format_BGR888 image. Returns
// false, with image left null, for any other file: the caller may then try a
// general decoder.
bool ReadBmp24(const QString& path, QImage& image);
