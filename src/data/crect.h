#pragma once

#include <QRect>
#include <cstdint>

// A rectangle as left, top, right, bottom in screen pixels; right and bottom
// lie just outside it.
struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    QRect toQRect() const { return QRect(left, top, Width(), Height()); }
    static CRect fromQRect(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    friend bool operator==(const CRect&, const CRect&) = default;
};
