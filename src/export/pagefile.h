#pragma once

#include "platform/bmprows.h"
#include "platform/jpegencoder.h"
#include "platform/regularfile.h"

#include <QImage>

class StoredPicture;

// A page's picture read straight from its file by the exports: the rows of
// its 24-bit BMP a strip at a time, handed to the encoder as they are, with
// no picture made in memory and nothing kept by the picture store. Only a
// page whose pixels the store does not hold, whose file is a 24-bit BMP that
// holds every pixel and is the file the store read its headers from, is read
// this way; the others are read through the store (Pixels).
class PageFile {
public:
    // Opens the page's file for its rows; false when the page is not to be
    // read this way.
    bool Open(const StoredPicture& page);
    // The first `rows` rows (at most the picture's), then black ones up to
    // height.
    BmpFileRows Rows(int rows, int height) { return BmpFileRows(m_file, m_layout, rows, height); }
    int Width() const { return m_layout.width; }
    int Height() const { return m_layout.height; }

    // A picture that bears what a picture read from such a file bears beside
    // its pixels (density, no texts, no colour profile): that of any new
    // picture. JPEG markers are taken from it (JpegSettingsOf).
    static QImage Markers();

private:
    RegularFile m_file;
    BmpLayout m_layout;
};
