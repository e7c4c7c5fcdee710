#include "data/cdatalist.h"

#include "data/archive.h"

CDataList::CDataList(CImage&& img, int32_t number, const QString& text)
    : image(std::move(img)), captureNumber(number), description(text) {}

// Pictures are shared until one side draws into them (Qt's copy on write), so
// a copy behaves as a deep copy without paying for it up front.
CDataList::CDataList(const CDataList& other) = default;

// A source without a picture leaves the target's picture as it was.
CDataList& CDataList::operator=(const CDataList& other) {
    if (this == &other)
        return *this;
    captureNumber = other.captureNumber;
    description = other.description;
    if (!other.image.IsNull())
        image = other.image;
    return *this;
}

void CDataList::Serialize(CArchive& ar) {
    ar.Int32(captureNumber);
    ar.String(description);
}
