#include "export/pagepicture.h"

#include "platform/cimage.h"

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
bool stretched(QSize page, int width) {
    return !page.isEmpty() && page.width() != width;
}
} // namespace

QImage ExportPicture(const CImage& page, int width, int height) {
    if (width < 1 || height < 1)
        return QImage();
    // The page itself at its own size: one converted copy.
    if (!page.IsNull() && page.GetWidth() == width && page.GetHeight() == height)
        return page.image().convertToFormat(QImage::Format_RGB888);
    // The smooth stretch gives a new picture; it is converted where it lies.
    if (stretched(QSize(page.GetWidth(), page.GetHeight()), width)) {
        QImage scaled =
            page.image().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.isNull())
            return QImage();
        return std::move(scaled).convertToFormat(QImage::Format_RGB888);
    }
    CImage picture;
    if (!picture.Create(width, height, 24))
        return QImage();
    picture.CopyFrom(page); // a page without a picture leaves it black
    return std::move(picture.image()).convertToFormat(QImage::Format_RGB888);
}

int64_t ExportPictureBytes(QSize page, int width, int height) {
    if (width < 1 || height < 1)
        return 0;
    // In floating point: the largest sizes would not fit 64 bits.
    const double w = width, h = height;
    const double encoderRows = w * 3 * 16; // the encoder works a few rows at a time
    double bytes;
    if (stretched(page, width)) {
        // The stretch works on 32-bit copies of the page and of the result.
        bytes = 4.0 * page.width() * page.height() + 4 * w * h;
    } else {
        bytes = std::ceil(w * 3 / 4) * 4 * h; // rows padded to 4 bytes
    }
    return int64_t(std::min(bytes + encoderRows, 4e18));
}
