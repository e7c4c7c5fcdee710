#pragma once

#include <QImage>

#include <cstdint>

class CImage;

// Puts a page's picture onto an export picture (a JPEG of the HTML export, a
// movie frame). A picture exactly as wide as the target is copied unscaled from
// the top-left corner: a taller one is cut off at the bottom, a shorter one
// leaves the target's rows below it as they were. A picture of any other width
// is stretched smoothly over the whole target, proportions or not.
void PutPagePicture(CImage& target, const CImage& page);

// The picture of a page at width x height by the same rule, on black, as
// 24-bit RGB rows (what the JPEG encoder takes as they are). Made with as
// little memory as the rule allows; null when it cannot be made.
QImage ExportPicture(const CImage& page, int width, int height);
// The most memory ExportPicture and the JPEG encoder take at once for a page
// of that size (empty without a picture) and that size, beside the page itself.
int64_t ExportPictureBytes(QSize page, int width, int height);
