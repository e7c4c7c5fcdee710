#include "export/documentpicture.h"

#include "data/cdata.h"
#include "export/exportpages.h"
#include "platform/cimage.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstdint>
#include <mutex>

namespace {
// Set on a thread while the writer it runs stops at the limit of its buffer.
thread_local bool t_limitReached = false;

// Qt's PNG writer says on the log that its output failed, also when the
// buffer refused on purpose: that one message is dropped, on the thread
// whose buffer refused, and every other passed on.
QtMessageHandler g_passOn = nullptr;

void quietLimitStop(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (t_limitReached && message == QLatin1String("libpng error: Write Error"))
        return;
    if (g_passOn)
        g_passOn(type, context, message);
}

// A buffer that refuses to grow past a limit: the PNG encoder gives up as
// soon as its file would be larger than the JPEG, rather than finishing it.
class BoundedBuffer : public QBuffer {
public:
    BoundedBuffer(QByteArray* bytes, qint64 limit) : QBuffer(bytes), m_limit(limit) {}

protected:
    qint64 writeData(const char* data, qint64 len) override {
        if (pos() + len > m_limit) {
            t_limitReached = true;
            return -1;
        }
        return QBuffer::writeData(data, len);
    }

private:
    const qint64 m_limit;
};

QByteArray encode(const QImage& picture, const char* format, int quality, qint64 limit) {
    if (limit < INT64_MAX) {
        static std::once_flag installed;
        std::call_once(installed, [] { g_passOn = qInstallMessageHandler(quietLimitStop); });
    }
    QByteArray bytes;
    BoundedBuffer buffer(&bytes, limit);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    t_limitReached = false;
    const bool written = writer.write(picture);
    t_limitReached = false;
    if (!written)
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
    // PNG at its fastest level that still compresses well; given up once it
    // is no smaller than the JPEG.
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
    // The page with the encoders' buffers and the files made, and a page
    // fitted into a smaller box its smooth copy and that copy in RGB.
    return PictureBytes(page) + (fitted == page ? 0 : PictureBytes(fitted) * 2);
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
