#pragma once

#include <QSize>

#include <cstdint>

class CImage;
class StoredPicture;
class JpegEncoder;
class JpegOutput;

// Puts a page's picture onto an export picture (a JPEG of the HTML export, a
// movie frame). A picture exactly as wide as the target is copied unscaled from
// the top-left corner: a taller one is cut off at the bottom, a shorter one
// leaves the target's rows below it as they were. A picture of any other width
// is stretched smoothly over the whole target, proportions or not.
void PutPagePicture(CImage& target, const CImage& page);

// What became of a page's export picture.
enum class PagePictureResult {
    Written,
    NoMemory,   // the stretched picture could not be made
    NotWritten, // the encoder or its output failed
};

// Encodes the picture of a page at width x height by the same rule, on black,
// as a JPEG of Qt's default quality into output. A page of the picture's
// width gives its rows to the encoder where they lie, those below it black;
// only a stretched page is made anew. The file is the one Qt's writer makes of
// that picture, its markers (density, texts, colour profile) those of the
// page when it is used as it is or stretched, of a new picture otherwise.
PagePictureResult EncodePagePicture(const CImage& page, int width, int height, JpegEncoder& encoder,
                                    JpegOutput& output);
// The same for a page of a guide: read straight from its 24-bit BMP file
// when the store does not hold its pixels and it needs no stretch (PageFile),
// else through the store. The same file either way.
PagePictureResult EncodePagePicture(const StoredPicture& page, int width, int height,
                                    JpegEncoder& encoder, JpegOutput& output);
// The most memory EncodePagePicture takes for a page of that size (empty
// without a picture) and that size, the page's pixels read included.
int64_t PagePictureBytes(QSize page, int width, int height);
