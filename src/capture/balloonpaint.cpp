#include "capture/balloonpaint.h"

#include "capture/balloontext.h"
#include "platform/cimage.h"

#include <algorithm>
#include <cmath>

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

BalloonWindowPicture LayOutBalloon(const QString& text, int tail, const CData& data,
                                   const QFont& font) {
    BalloonWindowPicture out;
    BalloonPicture& p = out.picture;
    p.lines = SplitBalloonLines(text);
    const QSize box = MeasureBalloonText(p.lines, data.fontPointSize);
    const BalloonShape shape = BalloonShapeFor(tail, box.width(), box.height());
    p.points = shape.points;
    p.textOrigin = shape.textOrigin;
    p.pointSize = data.fontPointSize;
    p.font = font;
    p.fillColor = data.balloonColor;
    p.lineColor = data.lineColor;
    p.textColor = data.fontColor;
    out.size = QSize(box.width(), shape.windowHeight);
    return out;
}

QRegion BalloonDeviceShape(const BalloonPoints& points, qreal pixelRatio) {
    const QRegion shape = BalloonRegion(points);
    if (pixelRatio == 1)
        return shape;
    // Each rectangle scaled and rounded, as the window system gets the mask.
    QRegion scaled;
    for (const QRect& r : shape)
        scaled += QRectF(r.x() * pixelRatio, r.y() * pixelRatio, r.width() * pixelRatio,
                         r.height() * pixelRatio)
                      .toRect();
    return scaled;
}

void PaintBalloonWindow(CImage& target, QPoint topLeft, const BalloonWindowPicture& balloon,
                        const BalloonScale& scale) {
    if (target.IsNull() || target.GetBPP() != 24 || balloon.size.isEmpty())
        return;
    // The window's pixels, painted as its paint event does, on a surface of
    // its own kind (32 bits) and resolution.
    const QSize device(int(std::ceil(balloon.size.width() * scale.pixelRatio)),
                       int(std::ceil(balloon.size.height() * scale.pixelRatio)));
    QImage layer(device, QImage::Format_RGB32);
    if (layer.isNull())
        return;
    const int dotsPerMeter = qRound(scale.dpi / 0.0254);
    layer.setDotsPerMeterX(dotsPerMeter);
    layer.setDotsPerMeterY(dotsPerMeter);
    layer.setDevicePixelRatio(scale.pixelRatio);
    layer.fill(Qt::white);
    {
        QPainter painter(&layer);
        PaintBalloon(painter, balloon.picture);
        // Control 1000 is painted over it: a plain one-pixel black box.
        const QRect f = kFrameControlRect;
        for (const QRect& edge :
             {QRect(f.left(), f.top(), f.width(), 1), QRect(f.left(), f.top(), 1, f.height()),
              QRect(f.right(), f.top(), 1, f.height()), QRect(f.left(), f.bottom(), f.width(), 1)})
            painter.fillRect(edge, Qt::black);
    }
    // What the screen shows of it: the pixels inside the shape.
    const QRect picture(0, 0, target.GetWidth(), target.GetHeight());
    const QRegion shape =
        BalloonDeviceShape(balloon.picture.points, scale.pixelRatio) & QRect(QPoint(0, 0), device);
    uint8_t* bits = target.GetBits();
    const qsizetype pitch = target.GetPitch();
    for (const QRect& r : shape) {
        const QRect onPicture = r.translated(topLeft) & picture;
        for (int y = onPicture.top(); y <= onPicture.bottom(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y - topLeft.y()));
            uint8_t* dst = bits + qsizetype(y) * pitch;
            for (int x = onPicture.left(); x <= onPicture.right(); ++x) {
                const QRgb c = src[x - topLeft.x()];
                dst[x * 3] = uint8_t(qBlue(c));
                dst[x * 3 + 1] = uint8_t(qGreen(c));
                dst[x * 3 + 2] = uint8_t(qRed(c));
            }
        }
    }
}
