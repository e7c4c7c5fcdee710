#include "capture/targetsize.h"

#include "data/cdata.h"

#include <algorithm>
#include <limits>

std::optional<QSize> SelectedPageImageSize(const CData& data) {
    if (!data.HasSelection())
        return std::nullopt;
    const CImage& image = data.pages[size_t(data.selectedIndex)].image;
    return QSize(image.GetWidth(), image.GetHeight());
}

namespace {
int32_t SaturatedSum(int32_t a, int32_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(int64_t(a) + b, lo, hi));
}
} // namespace

CRect SizedRect(const CRect& rect, int32_t width, int32_t height) {
    return {rect.left, rect.top, SaturatedSum(rect.left, width), SaturatedSum(rect.top, height)};
}
