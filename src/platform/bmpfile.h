#pragma once

#include "platform/fileerror.h"

#include <QImage>
#include <QString>

// 24-bit uncompressed BMP files, the project folder's picture format. The writer
// stores rows top-down (a negative height), so the image's rows go to the file
// in one write; the reader takes both row orders.

// Writes a Format_BGR888 image; on failure cause says why.
bool WriteBmp24(const QString& path, const QImage& image, FileCause* cause);

// Reads a 24-bit uncompressed BMP straight into a Format_BGR888 image. Returns
// false, with image left null, for any other file: the caller may then try a
// general decoder.
bool ReadBmp24(const QString& path, QImage& image);
