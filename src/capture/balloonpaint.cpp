#include "capture/balloonpaint.h"

#include "capture/balloontext.h"

#include <QFontMetrics>
#include <QPainter>

QColor ColorFromRef(COLORREF color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

namespace {
void fillRegion(QPainter& painter, const QRegion& region, const QColor& color) {
    for (const QRect& r : region)
        painter.fillRect(r, color);
}
} // namespace

void PaintBalloon(QPainter& painter, const BalloonPicture& picture) {
    const QRegion region = BalloonRegion(picture.points);
    fillRegion(painter, region, ColorFromRef(picture.fillColor));
    fillRegion(painter, FrameRegion(region, picture.frameWidth, picture.frameWidth),
               ColorFromRef(picture.lineColor));

    painter.setFont(picture.font);
    painter.setPen(ColorFromRef(picture.textColor));
    painter.setBackgroundMode(Qt::TransparentMode);
    const int ascent = QFontMetrics(picture.font, painter.device()).ascent();
    const int pitch = BalloonLinePitch(picture.pointSize);
    for (qsizetype i = 0; i < picture.lines.size(); ++i) {
        QString line = picture.lines.at(i);
        // A line typed in the edit box ends in its carriage return: it counts in
        // the width but has no glyph to draw.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int top = picture.textOrigin.y() + int(i) * pitch;
        painter.drawText(QPoint(picture.textOrigin.x(), top + ascent), line);
    }
}
