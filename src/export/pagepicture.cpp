#include "export/pagepicture.h"

#include "data/storedpicture.h"
#include "export/pagefile.h"
#include "platform/cimage.h"
#include "platform/jpegencoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void PutPagePicture(CImage& target, const CImage& page) {
    if (target.IsNull() || page.IsNull())
        return;
    if (page.GetWidth() == target.GetWidth())
        target.CopyFrom(page);
    else
        target.StretchFrom(page);
}

namespace {
bool stretched(const CImage& page, int width) {
    return !page.IsNull() && page.GetWidth() != width;
}
} // namespace

PagePictureResult EncodePagePicture(const CImage& page, int width, int height, JpegEncoder& encoder,
                                    JpegOutput& output) {
    if (!CImage::SizeFits(width, height))
        return PagePictureResult::NoMemory;
    if (stretched(page, width)) {
        // The smooth stretch gives a new picture in 32-bit rows, which the
        // encoder takes as they are.
        const QImage scaled =
            page.image().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull())
            return PagePictureResult::NoMemory;
        return EncodeJpeg(scaled, JpegSettingsOf(scaled), output) ? PagePictureResult::Written
                                                                  : PagePictureResult::NotWritten;
    }
    // The page's own rows, cut off below the picture or followed by black
    // ones; a page without a picture is all black.
    const QImage& image = page.image();
    const bool asItIs = !page.IsNull() && image.height() == height;
    // A picture of this size made anew would carry only the density every
    // new picture has.
    const JpegSettings settings =
        JpegSettingsOf(asItIs ? image : QImage(1, 1, QImage::Format_BGR888));
    JpegPixels pixels = JpegPixels::Bgr;
    if (!page.IsNull() && !JpegPixelsOf(image.format(), pixels))
        return PagePictureResult::NotWritten; // a page always holds 24-bit rows
    const int rows = page.IsNull() ? 0 : std::min(height, image.height());
    JpegMemoryRows source(page.IsNull() ? nullptr : image.constBits(),
                          page.IsNull() ? 0 : image.bytesPerLine(), rows, height,
                          size_t(width) * size_t(pixels == JpegPixels::Bgrx ? 4 : 3));
    return encoder.Encode(width, height, pixels, settings, source, output)
               ? PagePictureResult::Written
               : PagePictureResult::NotWritten;
}

PagePictureResult EncodePagePicture(const StoredPicture& page, int width, int height,
                                    JpegEncoder& encoder, JpegOutput& output) {
    // A page of the picture's width lends its rows from its file as they
    // come, unless the store holds its pixels; a failing read (the file
    // changed meanwhile) leaves the page to be read through the store.
    PageFile file;
    if (CImage::SizeFits(width, height) && page.GetWidth() == width && file.Open(page)) {
        BmpFileRows rows = file.Rows(std::min(height, file.Height()), height);
        QByteArray bytes;
        JpegMemoryOutput memory(bytes);
        if (encoder.Encode(width, height, JpegPixels::Bgr, JpegSettingsOf(PageFile::Markers()),
                           rows, memory))
            return output.Write(reinterpret_cast<const uchar*>(bytes.constData()),
                                size_t(bytes.size()))
                       ? PagePictureResult::Written
                       : PagePictureResult::NotWritten;
        if (!rows.Failed())
            return PagePictureResult::NotWritten;
    }
    return EncodePagePicture(page.Pixels(), width, height, encoder, output);
}

int64_t PagePictureBytes(QSize page, int width, int height) {
    if (width < 1 || height < 1)
        return 0;
    // In floating point: the largest sizes would not fit 64 bits.
    const double w = width, h = height;
    const double encoderRows = w * 3 * 16 + w * 3; // the encoder's few rows, one black row
    // The page's pixels when it has to be read whole; the JPEG gathered in
    // memory when its rows come from the file.
    double bytes = page.isEmpty() ? 0 : 3.0 * page.width() * page.height() + w * h;
    if (!page.isEmpty() && page.width() != width) // 32-bit copies of the page and of the result
        bytes += 4.0 * page.width() * page.height() + 4 * w * h;
    return int64_t(std::min(bytes + encoderRows, 4e18));
}
