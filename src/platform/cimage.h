#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include "platform/fileerror.h"

class QPainter;

// The picture of a page: an uncompressed 24-bit bitmap. Pixels are kept in
// QImage::Format_BGR888, the byte order of a 24-bit BMP file and of the X
// server's screen pixels, so that saving, loading and capturing copy rows as
// they are. Rows are padded to a multiple of 4 bytes, as in a BMP file.
class CImage {
public:
    CImage() = default;

    // Makes a black image. Fails, leaving the image empty, for a width or height
    // below 1, for a depth other than 24 or 32, or when the memory cannot be had.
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
    // Any format Qt decodes; on failure the image is empty.
    bool Load(const QString& path);

    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }
    // Takes over a QImage, converted to 24 bits; a null image empties this one.
    void Attach(QImage image);

    // The largest picture Create accepts, in bytes of pixel data.
    static constexpr qint64 kMaxBytes = qint64(2047) * 1024 * 1024;

private:
    QImage m_image;
};
