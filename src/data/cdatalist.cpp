#include "data/cdatalist.h"

#include "data/archive.h"

CDataList::CDataList(CImage&& img, int32_t number, const QString& text)
    : image(std::move(img)), captureNumber(number), description(text) {}

// Pictures are shared until one side draws into them (Qt's copy on write), so
// a copy behaves as a deep copy without paying for it up front.
CDataList::CDataList(const CDataList& other) = default;

// A copy is exactly the source: a source without a picture leaves the target
// without one, never with a picture of another page.
CDataList& CDataList::operator=(const CDataList& other) = default;

void CDataList::Serialize(CArchive& ar) {
    ar.Int32(captureNumber);
    ar.String(description);
}
