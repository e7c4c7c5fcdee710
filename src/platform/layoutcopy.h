#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class CImage;

// A picture of the whole screen layout, as a desktop's screenshot service
// hands it over, and the rectangle the layout covers in our screen
// coordinates (those of our windows and of the target). The picture may have
// more pixels than the layout has coordinates (device pixels of a scaled
// output): the factor is the ratio of the two sizes, on each axis.
struct LayoutPicture {
    QImage picture;
    QRect layout;

    // Pixels of the picture per coordinate, on each axis; 0 when either is empty.
    double ScaleX() const;
    double ScaleY() const;
    // The picture's pixels that show the area given in our coordinates,
    // rounded outwards (may reach past the picture).
    QRect DeviceRect(const QRect& area) const;
};

// Copies the area of the image's size at topLeft (our coordinates) out of the
// layout's picture into the image (24 bits), as a screen copy would: pixel for
// pixel where the picture has one pixel per coordinate, smoothly scaled to the
// image's size where it has more (or fewer). What lies outside the picture is
// black. False, leaving the image untouched, when the picture or layout is
// empty or the image is not a 24-bit one.
bool CopyLayoutArea(const LayoutPicture& layout, QPoint topLeft, CImage& image);
