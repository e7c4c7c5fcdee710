#include "data/cdatalist.h"

#include "data/archive.h"

CDataList::CDataList(CImage&& img, int32_t number, const QString& text)
    : image(std::move(img)), captureNumber(number), description(text) {}

CDataList::CDataList(StoredPicture picture, int32_t number, const QString& text)
    : image(std::move(picture)), captureNumber(number), description(text) {}

// Pictures are shared, and never drawn into in place (a page given other
// pixels gets another picture), so a copy behaves as a deep copy without
// paying for it.
CDataList::CDataList(const CDataList& other) = default;

// A copy is exactly the source: a source without a picture leaves the target
// without one, never with a picture of another page.
CDataList& CDataList::operator=(const CDataList& other) = default;

void CDataList::Serialize(CArchive& ar) {
    ar.Int32(captureNumber);
    ar.String(description);
}
