#include "data/cdata.h"

#include "data/archive.h"

#include <new>
#include <utility>

CData theData;

CData::CData(const CData& other) {
    *this = other;
}

CData& CData::operator=(const CData& other) {
    if (this == &other)
        return *this;
    balloonColor = other.balloonColor;
    lineColor = other.lineColor;
    fontColor = other.fontColor;
    fontPointSize = other.fontPointSize;
    fontFaceName = other.fontFaceName;
    fontWeight = other.fontWeight;
    targetRect = other.targetRect;
    nextCaptureNumber = other.nextCaptureNumber;
    pages = other.pages;
    selectedIndex = other.selectedIndex;
    title = other.title;
    outputWidth = other.outputWidth;
    outputHeight = other.outputHeight;
    frameSeconds = other.frameSeconds;
    return *this;
}

void CData::Serialize(CArchive& ar) {
    ar.Int32(nextCaptureNumber);
    ar.UInt32(balloonColor);
    ar.UInt32(lineColor);
    ar.UInt32(fontColor);
    ar.Int32(fontPointSize);
    ar.String(fontFaceName);
    ar.Int32(fontWeight);
    ar.Rect(targetRect);
    ar.Int32(selectedIndex);
    ar.String(title);
    ar.Int32(outputWidth);
    ar.Int32(outputHeight);
    ar.Int32(frameSeconds);
    if (ar.IsStoring()) {
        int32_t count = PageCount();
        ar.Int32(count);
        for (auto& page : pages)
            page.Serialize(ar);
        return;
    }
    int32_t count = 0;
    ar.Int32(count);
    // Every page record takes at least 5 bytes: a count the rest of the file
    // cannot hold is cut short, and allocating for it would only waste memory.
    if (!ar.Ok() || count < 0 || qint64(count) * 5 > ar.BytesLeft()) {
        ar.Fail(CArchive::Error::EndOfFile);
        return;
    }
    // Each page costs far more in memory than in the file: a count that fits
    // the file may still ask for more memory than can be had.
    if (!ar.Reserve(qint64(count) * qint64(sizeof(CDataList))))
        return;
    pages.clear();
    try {
        pages.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        ar.Fail(CArchive::Error::Memory);
        return;
    }
    for (auto& page : pages) {
        page.Serialize(ar);
        if (!ar.Ok())
            return;
    }
}

void CData::MovePageUp() {
    const int32_t i = selectedIndex;
    if (i < 1 || i >= PageCount())
        return;
    std::swap(pages[size_t(i)], pages[size_t(i - 1)]);
    selectedIndex = i - 1;
}

void CData::MovePageDown() {
    const int32_t i = selectedIndex;
    if (i < 0 || i >= PageCount() - 1)
        return;
    std::swap(pages[size_t(i)], pages[size_t(i + 1)]);
    selectedIndex = i + 1;
}
