#include "export/documentpicture.h"

#include "data/cdata.h"
#include "export/exportpages.h"
#include "platform/cimage.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

#include <cstdint>
#include <cstdio>

#include <png.h>

namespace {
// Where the PNG writer's bytes go: into memory up to a limit, past which the
// encoding stops (the picture would be no smaller than the JPEG).
struct PngSink {
    QByteArray* bytes;
    qint64 limit;
    bool over = false;
    char error[200] = {};
};

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->bytes->size() + qint64(length) > sink->limit) {
        sink->over = true;
        png_error(png, "limit");
    }
    sink->bytes->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void pngFlush(png_structp) {}

// libpng's own handler prints every error on the standard error, the stop at
// the limit too: the error is kept for the caller instead.
void pngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink && !sink->over)
        std::snprintf(sink->error, sizeof sink->error, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// The PNG file Qt's writer makes of a 24-bit picture without colour space or
// texts at quality 50 (zlib level 4, the same chunks), written straight from
// its rows, RGB or BGR alike; false when it fails or passes limit bytes.
bool writePng(const QImage& picture, qint64 limit, QByteArray& out) {
    PngSink sink{&out, limit};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (!sink.over && sink.error[0])
            qWarning("libpng error: %s", sink.error);
        return false;
    }
    png_set_write_fn(png, &sink, pngWrite, pngFlush);
    png_set_compression_level(png, 4);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    if (picture.dotsPerMeterX() > 0 || picture.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(picture.dotsPerMeterX()),
                     png_uint_32(picture.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (picture.format() == QImage::Format_BGR888)
        png_set_bgr(png);
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, picture.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Whether writePng makes the file Qt's writer would.
bool plainRows(const QImage& picture) {
    return (picture.format() == QImage::Format_RGB888 ||
            picture.format() == QImage::Format_BGR888) &&
           !picture.colorSpace().isValid() && picture.textKeys().isEmpty();
}

QByteArray encode(const QImage& picture, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(picture))
        return QByteArray();
    buffer.close();
    return bytes;
}

// The PNG at quality 50, empty when it would not be smaller than limit.
QByteArray encodePng(const QImage& picture, qint64 limit) {
    QByteArray bytes;
    if (plainRows(picture))
        return writePng(picture, limit, bytes) ? bytes : QByteArray();
    bytes = encode(picture, "png", 50);
    return bytes.size() > limit ? QByteArray() : bytes;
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
    const QByteArray jpeg =
        coding == PictureCoding::Png ? QByteArray() : encode(picture, "jpeg", kDocumentJpegQuality);
    // PNG at its fastest level that still compresses well; dropped when it
    // comes out no smaller than the JPEG.
    const QByteArray png = encodePng(picture, jpeg.isEmpty() ? INT64_MAX : qint64(jpeg.size()) - 1);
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
