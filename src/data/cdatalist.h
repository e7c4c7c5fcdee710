#pragma once

#include "data/pageitem.h"
#include "data/storedpicture.h"
#include "platform/cimage.h"

#include <QString>
#include <cstdint>

class CArchive;

// One page of a guide: its picture, the capture number that names the
// picture's file, and its description. The picture lives in the picture
// store: the page knows its file, size and state, and its pixels are read
// when they are needed (StoredPicture). An edited page keeps its original
// and its marks beside it (edits), kept apart from the project file.
class CDataList {
public:
    CDataList() = default;
    // Takes over the image, held in memory until a save writes it; copies
    // the number and the description.
    CDataList(CImage&& image, int32_t number, const QString& text);
    CDataList(StoredPicture picture, int32_t number, const QString& text);
    CDataList(const CDataList& other);
    CDataList& operator=(const CDataList& other);
    CDataList(CDataList&&) noexcept = default;
    CDataList& operator=(CDataList&&) noexcept = default;

    void Serialize(CArchive& ar);

    StoredPicture image;
    int32_t captureNumber = 0;
    QString description;
    // What keeps the picture editable (its original and marks); null for a
    // picture as captured. The picture is always these edits made flat.
    PageEditsPtr edits;
};
