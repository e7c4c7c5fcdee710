#include "platform/cimage.h"

#include "platform/bmpfile.h"
#include "platform/picturebudget.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <cerrno>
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
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        format = "jpeg";

    // The picture is written beside the file and then renamed over it, so that
    // a save cut short at any moment leaves either the old file or the new one.
    // In a folder where no new file can be made the file is written in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        why = CauseFromFileDevice(file, errno);
        return false;
    }
    errno = 0;
    bool written;
    if (format == "bmp" && m_image.format() == QImage::Format_BGR888) {
        written = WriteBmp24(file, m_image);
    } else {
        QImageWriter writer(&file, format);
        written = writer.write(m_image);
    }
    if (!written) {
        const int err = errno;
        // A write the device refused has its cause; otherwise the encoder gave up.
        why = file.error() != QFileDevice::NoError || err != 0 ? CauseFromFileDevice(file, err)
                                                               : FileCause::generic;
        if (why == FileCause::none)
            why = FileCause::generic;
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        why = CauseFromFileDevice(file, errno);
        if (why == FileCause::none)
            why = FileCause::generic;
        return false;
    }
    why = FileCause::none;
    return true;
}

namespace {
// Decodes the open file with Qt's readers. Their failure is believed: a
// picture they could not finish holds made-up pixels.
PictureRead decodeOther(RegularFile& file, bool bmp, PictureBudget* budget, QImage& out) {
    out = QImage();
    QFile device;
    if (!device.open(file.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) ||
        !device.seek(0))
        return PictureRead::Unreadable;
    QImageReader reader(&device, bmp ? "bmp" : QByteArray());
    // Decoders may work in 32 bits before the picture becomes 24-bit.
    const QSize size = reader.size();
    if (size.isValid() && !CImage::SizeFits(size.width(), size.height()))
        return PictureRead::Unreadable;
    const qint64 taken = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
    if (budget && !budget->Take(taken))
        return PictureRead::NoMemory;
    QImage image;
    const bool read = reader.read(&image);
    if (budget)
        budget->Give(taken);
    if (!read || image.isNull() || !CImage::SizeFits(image.width(), image.height()))
        return PictureRead::Unreadable;
    const qint64 kept = qint64(image.width()) * image.height() * 3;
    if (budget && !budget->Take(kept))
        return PictureRead::NoMemory;
    out = std::move(image);
    return PictureRead::Done;
}
} // namespace

bool CImage::Load(const QString& path, PictureBudget* budget) {
    return Read(path, budget) == PictureRead::Done;
}

PictureRead CImage::Read(const QString& path, PictureBudget* budget, FileStamp* stamp) {
    Destroy();
    RegularFile file;
    if (!file.Open(path))
        return PictureRead::Unreadable;
    if (stamp)
        *stamp = file.OpenedStamp();
    QImage image;
    const BmpRead bmp = ReadBmp(file, image, budget);
    if (bmp == BmpRead::Broken)
        return PictureRead::Unreadable;
    if (bmp == BmpRead::NoMemory)
        return PictureRead::NoMemory;
    if (bmp != BmpRead::Done) {
        if (const PictureRead read = decodeOther(file, bmp == BmpRead::OtherBmp, budget, image);
            read != PictureRead::Done)
            return read;
    }
    Attach(std::move(image));
    // The conversion to 24 bits may find no memory.
    return IsNull() ? PictureRead::NoMemory : PictureRead::Done;
}

PictureRead CImage::ReadSize(const QString& path, QSize& size, FileStamp* stamp) {
    size = QSize();
    RegularFile file;
    if (!file.Open(path))
        return PictureRead::Unreadable;
    if (stamp)
        *stamp = file.OpenedStamp();
    switch (ReadBmpSize(file, size)) {
    case BmpRead::Done:
    case BmpRead::OtherBmp:
        return PictureRead::Done;
    case BmpRead::Broken:
    case BmpRead::NoMemory:
        return PictureRead::Unreadable;
    case BmpRead::NotBmp:
        break;
    }
    QFile device;
    if (!device.open(file.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return PictureRead::Unreadable;
    QImageReader reader(&device);
    size = reader.size();
    if (!size.isValid()) { // a format that tells its size only by decoding
        QImage image;
        if (!reader.read(&image))
            return PictureRead::Unreadable;
        size = image.size();
    }
    if (!SizeFits(size.width(), size.height())) {
        size = QSize();
        return PictureRead::Unreadable;
    }
    return PictureRead::Done;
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
