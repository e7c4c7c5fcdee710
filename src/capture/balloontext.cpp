#include "capture/balloontext.h"

#include "platform/codepage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
int clampToInt(int64_t v) {
    return int(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

QStringList SplitBalloonLines(const QString& text) {
    // Unlike QString::split this keeps a trailing empty line, as the layout
    // counts it.
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(QLatin1Char('\n'), from)) >= 0; from = at + 1)
        lines << text.mid(from, at - from);
    lines << text.mid(from);
    return lines;
}

QSize MeasureBalloonText(const QStringList& lines, int pointSize) {
    int width = 100;
    for (const QString& line : lines) {
        // The product is a 32-bit integer, then scaled in single precision, so
        // that the widths come out to the pixel as they always have.
        const auto product = int32_t(uint32_t(int64_t(pointSize) * Cp932Length(line)));
        const float scaled = float(product) * 0.75f;
        const int lineWidth = scaled >= float(std::numeric_limits<int>::max())
                                  ? std::numeric_limits<int>::max()
                                  : int(scaled);
        width = std::max(width, lineWidth);
    }
    const int height = clampToInt(int64_t(pointSize + int64_t(7)) * lines.size() + 10);
    return {width, std::max(height, 30)};
}

int BalloonLinePitch(int pointSize) {
    return clampToInt(int64_t(pointSize) + 7);
}

QString EditTextFromWidget(const QString& widgetText) {
    QString text = widgetText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString WidgetTextFromEdit(const QString& editText) {
    QString text = editText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}
