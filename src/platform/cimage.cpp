#include "platform/cimage.h"

#include "platform/bmpfile.h"
#include "platform/picturebudget.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cstring>

namespace {
QImage::Format formatFor(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 24:
        return QImage::Format_BGR888;
    case 32:
        return QImage::Format_RGB32;
    default:
        return QImage::Format_Invalid;
    }
}
} // namespace

bool CImage::Create(int width, int height, int bitsPerPixel) {
    Destroy();
    const QImage::Format format = formatFor(bitsPerPixel);
    if (!SizeFits(width, height) || format == QImage::Format_Invalid)
        return false;
    QImage image(width, height, format);
    if (image.isNull()) // the allocation failed
        return false;
    std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
    m_image = std::move(image);
    return true;
}

void CImage::BitBlt(QPainter* dest, int x, int y) const {
    if (dest && !IsNull())
        dest->drawImage(x, y, m_image);
}

void CImage::BitBlt(QPainter* dest, int x, int y, int w, int h, int sx, int sy) const {
    if (dest && !IsNull())
        dest->drawImage(x, y, m_image, sx, sy, w, h);
}

void CImage::StretchBlt(QPainter* dest, const QRect& rect) const {
    if (!dest || IsNull())
        return;
    const bool smooth = dest->testRenderHint(QPainter::SmoothPixmapTransform);
    dest->setRenderHint(QPainter::SmoothPixmapTransform, true);
    dest->drawImage(rect, m_image);
    dest->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void CImage::CopyFrom(const CImage& source) {
    if (IsNull() || source.IsNull())
        return;
    QImage src = source.m_image;
    if (src.format() != m_image.format())
        src = src.convertToFormat(m_image.format());
    const int rows = std::min(GetHeight(), src.height());
    const size_t bytes = size_t(std::min(GetWidth(), src.width())) * size_t(m_image.depth() / 8);
    for (int y = 0; y < rows; ++y)
        std::memcpy(m_image.scanLine(y), src.constScanLine(y), bytes);
}

void CImage::StretchFrom(const CImage& source) {
    if (IsNull() || source.IsNull())
        return;
    QImage scaled = source.m_image.scaled(GetWidth(), GetHeight(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
    if (scaled.format() != m_image.format())
        scaled = scaled.convertToFormat(m_image.format());
    if (!scaled.isNull())
        m_image = std::move(scaled);
}

bool CImage::Save(const QString& path, FileCause* cause) const {
    FileCause ignored;
    FileCause& why = cause ? *cause : ignored;
    why = FileCause::generic;
    if (IsNull())
        return false;
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".bmp")) && m_image.format() == QImage::Format_BGR888)
        return WriteBmp24(path, m_image, &why);
    QImageWriter writer(path);
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        writer.setFormat("jpeg");
    else if (lower.endsWith(QLatin1String(".bmp")))
        writer.setFormat("bmp");
    if (writer.write(m_image)) {
        why = FileCause::none;
        return true;
    }
    if (writer.error() == QImageWriter::DeviceError)
        why = CauseFromFileError(path);
    return false;
}

namespace {
// Decodes the open file with Qt's readers. Their failure is believed: a
// picture they could not finish holds made-up pixels.
QImage decodeOther(RegularFile& file, bool bmp, PictureBudget* budget) {
    QFile device;
    if (!device.open(file.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) ||
        !device.seek(0))
        return QImage();
    QImageReader reader(&device, bmp ? "bmp" : QByteArray());
    // Decoders may work in 32 bits before the picture becomes 24-bit.
    const QSize size = reader.size();
    if (size.isValid() && !CImage::SizeFits(size.width(), size.height()))
        return QImage();
    const qint64 taken = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
    if (budget && !budget->Take(taken))
        return QImage();
    QImage image;
    const bool read = reader.read(&image);
    if (budget)
        budget->Give(taken);
    if (!read || image.isNull() || !CImage::SizeFits(image.width(), image.height()))
        return QImage();
    const qint64 kept = qint64(image.width()) * image.height() * 3;
    if (budget && !budget->Take(kept))
        return QImage();
    return image;
}
} // namespace

bool CImage::Load(const QString& path, PictureBudget* budget) {
    Destroy();
    RegularFile file;
    if (!file.Open(path))
        return false;
    QImage image;
    const BmpRead bmp = ReadBmp(file, image, budget);
    if (bmp == BmpRead::Broken)
        return false;
    if (bmp != BmpRead::Done)
        image = decodeOther(file, bmp == BmpRead::OtherBmp, budget);
    Attach(std::move(image));
    return !IsNull();
}

void CImage::Attach(QImage image) {
    if (image.isNull()) {
        Destroy();
        return;
    }
    if (image.format() != QImage::Format_BGR888)
        image = image.convertToFormat(QImage::Format_BGR888);
    m_image = std::move(image);
}
