#pragma once

#include <QRect>

#include <algorithm>
#include <cstdint>
#include <limits>

// A rectangle as left, top, right, bottom in screen pixels; right and bottom
// lie just outside it.
struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // Sizes beyond the int32 range are held at its ends, so that a rectangle
    // read from a file never overflows: the callers refuse sizes that large.
    int32_t Width() const { return saturated(int64_t(right) - left); }
    int32_t Height() const { return saturated(int64_t(bottom) - top); }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    QRect toQRect() const { return QRect(left, top, Width(), Height()); }
    static CRect fromQRect(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    friend bool operator==(const CRect&, const CRect&) = default;

private:
    static int32_t saturated(int64_t v) {
        return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
    }
};
