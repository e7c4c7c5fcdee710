#pragma once

#include "platform/bmpfile.h"
#include "platform/jpegencoder.h"

#include <QtGlobal>

#include <vector>

class RegularFile;

// The rows of a 24-bit BMP read from its file a strip at a time into one
// small buffer, top row first, for the JPEG encoder (blue, green, red, as
// the encoder takes them): a bottom-up file's strips are read where they lie
// and handed over last row first, never flipped in memory. Only the first
// `rows` rows of the picture are read (the picture is cut off below them,
// or has fewer); black rows follow up to `height`.
class BmpFileRows : public JpegRows {
public:
    BmpFileRows(RegularFile& file, const BmpLayout& layout, int rows, int height);
    int Next(const uchar** rows, int most) override;
    // A read failed or came short (the file shrank): no rows came since.
    bool Failed() const { return m_failed; }

private:
    RegularFile& m_file;
    BmpLayout m_layout;
    int m_rows;
    int m_height;
    int m_next = 0;
    bool m_failed = false;
    std::vector<uchar> m_strip;
    std::vector<uchar> m_black;
};
