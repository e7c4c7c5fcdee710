#include "app/balloonappearance.h"

#include <cmath>

QColor ColorFromColorRef(COLORREF color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

COLORREF ColorRefFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return COLORREF(rgb.red()) | COLORREF(rgb.green()) << 8 | COLORREF(rgb.blue()) << 16;
}

void StoreFontChoice(CData& data, const QFont& font, const QColor& color) {
    const double points = font.pointSizeF();
    if (points > 0) {
        // Tenths of a point first, so 10.5 is 105 and not 104.999...
        const auto tenths = static_cast<int32_t>(std::lround(points * 10));
        data.fontPointSize = tenths / 10;
    }
    data.fontFaceName = font.family();
    data.fontWeight = font.weight(); // Qt's weights are the 100 to 900 scale
    data.fontColor = ColorRefFromColor(color);
}
