#pragma once

#include "data/cdatalist.h"
#include "data/crect.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

using COLORREF = uint32_t; // 0x00BBGGRR

// The whole state of a guide: balloon appearance, capture target, pages and
// selection, title and movie settings.
class CData {
public:
    CData() = default;
    CData(const CData& other);
    // Takes every field but balloonFont, which keeps the font it has.
    CData& operator=(const CData& other);

    void Serialize(CArchive& ar);

    // Move the selected page one place towards the front / the back.
    void MovePageUp();
    void MovePageDown();

    COLORREF balloonColor = 0x00E6FAFF;
    COLORREF lineColor = 0x000050A0;
    COLORREF fontColor = 0;
    int32_t fontPointSize = 12;
    QString fontFaceName = QString::fromUtf8("ＭＳ ゴシック");
    int32_t fontWeight = 400;
    CRect targetRect;
    int32_t nextCaptureNumber = 0;
    std::vector<CDataList> pages;
    int32_t selectedIndex = -1;
    std::optional<QFont> balloonFont; // working state: never stored, never copied
    QString title = QStringLiteral("Nemor Pictra");
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    int32_t frameSeconds = 5;

    int32_t PageCount() const { return int32_t(pages.size()); }
    bool HasSelection() const { return selectedIndex >= 0 && selectedIndex < PageCount(); }
};

extern CData theData;
