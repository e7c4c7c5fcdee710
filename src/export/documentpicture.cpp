#include "export/documentpicture.h"

#include "data/cdata.h"
#include "export/exportpages.h"
#include "platform/cimage.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstdint>

namespace {
// A buffer that keeps no more than a limit: the PNG encoder's file counts
// only while it stays smaller than the JPEG. What comes after is dropped but
// taken as written, since libpng prints every failed write on the standard
// error before it gives up, and this stop is none.
class BoundedBuffer : public QBuffer {
public:
    BoundedBuffer(QByteArray* bytes, qint64 limit) : QBuffer(bytes), m_limit(limit) {}
    bool Over() const { return m_over; }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        if (m_over || pos() + len > m_limit) {
            m_over = true;
            return len;
        }
        return QBuffer::writeData(data, len);
    }

private:
    const qint64 m_limit;
    bool m_over = false;
};

QByteArray encode(const QImage& picture, const char* format, int quality, qint64 limit) {
    QByteArray bytes;
    BoundedBuffer buffer(&bytes, limit);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(picture) || buffer.Over())
        return QByteArray();
    buffer.close();
    return bytes;
}
} // namespace

DocumentPicture MakeDocumentPicture(const CData& data, int index, QSize box, PictureCoding coding) {
    DocumentPicture out;
    const QImage page = ExportPagePicture(data, index);
    if (page.isNull())
        return out;
    out.size = FitSize(page.size(), box);
    // A page kept at its size is encoded from its own 24-bit rows: both
    // writers take them row by row and write the same file as of an RGB copy.
    const bool asItIs = out.size == page.size() && (page.format() == QImage::Format_BGR888 ||
                                                    page.format() == QImage::Format_RGB888);
    const QImage picture = asItIs ? page
                           : CImage::SizeFits(out.size.width(), out.size.height())
                               ? ScaledRgb(page, out.size)
                               : QImage();
    if (picture.isNull()) {
        out.failed = true;
        return out;
    }
    const QByteArray jpeg = coding == PictureCoding::Png
                                ? QByteArray()
                                : encode(picture, "jpeg", kDocumentJpegQuality, INT64_MAX);
    // PNG at its fastest level that still compresses well; dropped when it
    // comes out no smaller than the JPEG.
    const QByteArray png =
        encode(picture, "png", 50, jpeg.isEmpty() ? INT64_MAX : qint64(jpeg.size()) - 1);
    if (!png.isEmpty()) {
        out.bytes = png;
        out.format = "png";
    } else if (!jpeg.isEmpty()) {
        out.bytes = jpeg;
        out.format = "jpeg";
    } else {
        out.failed = true;
    }
    return out;
}

int64_t DocumentPictureBytes(const CData& data, int index, QSize box) {
    const QSize page = ExportPageSize(data, index);
    const QSize fitted = FitSize(page, box);
    // The page's 24-bit pixels with the encoders' buffers and the files made
    // (together well under 4 bytes a pixel), and for a page fitted into a
    // smaller box its smooth copy and that copy in RGB.
    return PictureBytes(page) * 3 / 4 + (int64_t(1) << 20) +
           (fitted == page ? 0 : PictureBytes(fitted) * 2);
}

int64_t DocumentPictures::Largest(const CData& data, QSize box) {
    int64_t largest = 0;
    for (int i = 0; i < data.PageCount(); ++i)
        largest = std::max(largest, DocumentPictureBytes(data, i, box));
    return largest;
}

DocumentPictures::DocumentPictures(const CData& data, QSize box, int threads, int64_t budget,
                                   PictureCoding coding)
    : m_pipeline(
          data.PageCount(),
          [&data, box, coding](int i) { return MakeDocumentPicture(data, i, box, coding); },
          threads, Largest(data, box), budget) {}
