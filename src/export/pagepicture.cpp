#include "export/pagepicture.h"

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

int64_t PagePictureBytes(QSize page, int width, int height) {
    if (width < 1 || height < 1)
        return 0;
    // In floating point: the largest sizes would not fit 64 bits.
    const double w = width, h = height;
    const double encoderRows = w * 3 * 16 + w * 3; // the encoder's few rows, one black row
    double bytes = 0;
    if (!page.isEmpty() && page.width() != width) // 32-bit copies of the page and of the result
        bytes = 4.0 * page.width() * page.height() + 4 * w * h;
    return int64_t(std::min(bytes + encoderRows, 4e18));
}
