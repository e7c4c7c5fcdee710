#include "capture/targetsize.h"

#include "data/cdata.h"
#include "platform/cimage.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

std::optional<QSize> SelectedPageImageSize(const CData& data) {
    if (!data.HasSelection())
        return std::nullopt;
    const StoredPicture& image = data.pages[size_t(data.selectedIndex)].image;
    return QSize(image.GetWidth(), image.GetHeight());
}

namespace {
constexpr int32_t kMaxWindowSide = 32767; // X window sizes are 16-bit
} // namespace

QString TargetSizeProblem(int32_t width, int32_t height) {
    if (width < 1 || height < 1)
        return QCoreApplication::translate("TargetSize", "幅と高さは 1 以上にしてください。");
    if (width > kMaxWindowSide || height > kMaxWindowSide)
        return QCoreApplication::translate("TargetSize", "幅と高さは %1 までにしてください。")
            .arg(kMaxWindowSide);
    if (!CImage::SizeFits(width, height))
        return QCoreApplication::translate(
                   "TargetSize",
                   "%1 x %2 ピクセルの画像は大きすぎます。幅か高さを小さくしてください。")
            .arg(width)
            .arg(height);
    return {};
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
