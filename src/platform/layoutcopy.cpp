#include "platform/layoutcopy.h"

#include "platform/cimage.h"

#include <cmath>

double LayoutPicture::ScaleX() const {
    if (picture.isNull() || layout.isEmpty())
        return 0;
    return double(picture.width()) / layout.width();
}

double LayoutPicture::ScaleY() const {
    if (picture.isNull() || layout.isEmpty())
        return 0;
    return double(picture.height()) / layout.height();
}

QRect LayoutPicture::DeviceRect(const QRect& area) const {
    const double sx = ScaleX(), sy = ScaleY();
    const double left = (area.x() - layout.x()) * sx;
    const double top = (area.y() - layout.y()) * sy;
    const double right = (area.x() + area.width() - layout.x()) * sx;
    const double bottom = (area.y() + area.height() - layout.y()) * sy;
    const int x0 = int(std::floor(left)), y0 = int(std::floor(top));
    return QRect(x0, y0, int(std::ceil(right)) - x0, int(std::ceil(bottom)) - y0);
}

bool CopyLayoutArea(const LayoutPicture& layout, QPoint topLeft, CImage& image) {
    if (image.IsNull() || image.GetBPP() != 24 || layout.picture.isNull() ||
        layout.layout.isEmpty())
        return false;
    const QRect area(topLeft, QSize(image.GetWidth(), image.GetHeight()));
    const QRect device = layout.DeviceRect(area);
    if (device.isEmpty())
        return false;
    // QImage::copy fills what lies outside the picture with zeros: black once
    // the alpha is dropped.
    QImage piece = layout.picture.copy(device).convertToFormat(QImage::Format_RGB32);
    if (piece.size() != area.size())
        piece = piece.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.Attach(std::move(piece));
    return image.GetWidth() == area.width() && image.GetHeight() == area.height();
}
