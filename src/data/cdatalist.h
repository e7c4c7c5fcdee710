#pragma once

#include "platform/cimage.h"

#include <QString>
#include <cstdint>

class CArchive;

// One page of a guide: its picture, the capture number that names the
// picture's file, and its description.
class CDataList {
public:
    CDataList() = default;
    // Takes over the image; copies the number and the description.
    CDataList(CImage&& image, int32_t number, const QString& text);
    CDataList(const CDataList& other);
    CDataList& operator=(const CDataList& other);
    CDataList(CDataList&&) noexcept = default;
    CDataList& operator=(CDataList&&) noexcept = default;

    void Serialize(CArchive& ar);

    CImage image;
    int32_t captureNumber = 0;
    QString description;
};
