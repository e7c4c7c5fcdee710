#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include "platform/fileerror.h"
#include "platform/filestamp.h"

class PictureBudget;

// How reading a picture file went.
enum class PictureRead {
    Done,
    Unreadable, // missing, not a regular file, damaged, cut short, or no picture
    NoMemory,   // a sound picture the budget or the memory could not hold
};
class QPainter;

// The picture of a page: an uncompressed 24-bit bitmap. Pixels are kept in
// QImage::Format_BGR888, the byte order of a 24-bit BMP file and of the X
// server's screen pixels, so that saving, loading and capturing copy rows as
// they are. Rows are padded to a multiple of 4 bytes, as in a BMP file.
class CImage {
public:
    CImage() = default;

    // Makes a black image. Fails, leaving the image empty, for a size that
    // SizeFits refuses, for a depth other than 24 or 32, or when the memory
    // cannot be had.
    bool Create(int width, int height, int bitsPerPixel = 24);
    void Destroy() { m_image = QImage(); }

    bool IsNull() const { return m_image.isNull(); }
    int GetWidth() const { return m_image.width(); }
    int GetHeight() const { return m_image.height(); }
    int GetBPP() const { return IsNull() ? 0 : m_image.depth(); }
    qsizetype GetPitch() const { return m_image.bytesPerLine(); }
    uchar* GetBits() { return IsNull() ? nullptr : m_image.bits(); }
    const uchar* GetBits() const { return IsNull() ? nullptr : m_image.constBits(); }

    // Plain copy of the whole image to (x, y) of the painter's device, and of the
    // source rectangle (sx, sy, w, h) to (0, 0). Nothing happens without a painter.
    void BitBlt(QPainter* dest, int x, int y) const;
    void BitBlt(QPainter* dest, int x, int y, int w, int h, int sx, int sy) const;
    // Smooth stretch of the whole image onto the rectangle.
    void StretchBlt(QPainter* dest, const QRect& rect) const;

    // Copies pixels into this image: the source's top-left corner to (0, 0),
    // cut off where this image ends; the rest of this image is untouched.
    void CopyFrom(const CImage& source);
    // Stretches the whole source smoothly onto the whole of this image.
    void StretchFrom(const CImage& source);

    // The encoder follows the extension: ".bmp" gives BMP, ".jpg"/".jpeg" JPEG.
    // An existing file is replaced in one step (the new picture is written
    // beside it, then renamed over it), so it is never left half written; in
    // a folder where no file can be added it is written in place. On failure
    // the old file is as it was and cause (when given) says why.
    bool Save(const QString& path, FileCause* cause = nullptr) const;
    // Reads a picture file: a 24-bit BMP by the program's own reader, any other
    // format Qt decodes (another BMP only once its file proved complete). Only
    // a regular file is opened, and that without waiting. On failure, a damaged
    // or cut-short file included, the image is empty. With a budget, the
    // pixels are taken from it and the read fails when it has too little left.
    bool Load(const QString& path, PictureBudget* budget = nullptr);
    // The same, telling a picture there was no memory for from one that
    // cannot be read, and giving the stamp of the file the pixels came from.
    PictureRead Read(const QString& path, PictureBudget* budget = nullptr,
                     FileStamp* stamp = nullptr);
    // The width and height of the picture in a file, from its headers, and
    // the file's stamp, without decoding its pixels where the format tells
    // them (a 24-bit BMP is then known to hold all of them); Unreadable as
    // Load would refuse it, as far as the headers show.
    static PictureRead ReadSize(const QString& path, QSize& size, FileStamp* stamp = nullptr);

    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }
    // Takes over a QImage, converted to 24 bits; a null image empties this one.
    void Attach(QImage image);

    // The largest picture, in bytes of pixel data, and in pixels: a picture of
    // kMaxPixels fits kMaxBytes at either depth.
    static constexpr qint64 kMaxBytes = qint64(2047) * 1024 * 1024;
    static constexpr qint64 kMaxPixels = kMaxBytes / 4;
    // Whether a picture of width x height can be had: both at least 1, and no
    // more than kMaxPixels pixels. The one size check of every picture the
    // program makes or reads: pages, export pictures, movie frames.
    static bool SizeFits(int width, int height) {
        return width >= 1 && height >= 1 && qint64(width) * height <= kMaxPixels;
    }

private:
    QImage m_image;
};
