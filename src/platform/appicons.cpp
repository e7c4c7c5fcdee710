#include "platform/appicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {
const QColor kBalloonFill(0xFF, 0xFA, 0xE6); // the balloon's default colours
const QColor kBalloonLine(0xA0, 0x50, 0x00);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kInk(0x30, 0x40, 0x60);
const QColor kAccent(0x20, 0x70, 0xC0);

QImage Blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A speech balloon with its tail at the bottom left, in a box of unit size.
void DrawBalloon(QPainter& p, const QRectF& box) {
    const qreal w = box.width(), h = box.height();
    QPainterPath path;
    path.addRoundedRect(QRectF(box.left(), box.top(), w, h * 0.72), w * 0.15, h * 0.15);
    QPolygonF tail;
    tail << QPointF(box.left() + w * 0.2, box.top() + h * 0.6)
         << QPointF(box.left() + w * 0.08, box.bottom())
         << QPointF(box.left() + w * 0.45, box.top() + h * 0.66);
    path.addPolygon(tail);
    path.setFillRule(Qt::WindingFill);
    p.setPen(QPen(kBalloonLine, qMax(1.0, w / 16)));
    p.setBrush(kBalloonFill);
    p.drawPath(path.simplified());
}

void DrawArrow(QPainter& p, bool up) {
    QPolygonF arrow;
    arrow << QPointF(8, 2) << QPointF(14, 8) << QPointF(10.5, 8) << QPointF(10.5, 14)
          << QPointF(5.5, 14) << QPointF(5.5, 8) << QPointF(2, 8);
    if (!up)
        for (QPointF& pt : arrow)
            pt.setY(16 - pt.y());
    p.setPen(QPen(kInk, 1));
    p.setBrush(kAccent);
    p.drawPolygon(arrow);
}
} // namespace

QImage AppIcon(int size) {
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A page with a picture frame, the balloon over its corner.
    p.setPen(QPen(kInk, qMax(1.0, s / 24)));
    p.setBrush(kPaper);
    p.drawRect(QRectF(s * 0.18, s * 0.3, s * 0.76, s * 0.64));
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(s * 0.26, s * 0.5, s * 0.6, s * 0.34));
    DrawBalloon(p, QRectF(s * 0.04, s * 0.04, s * 0.58, s * 0.5));
    return image;
}

QImage DocumentIcon(int size) {
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPolygonF sheet;
    sheet << QPointF(s * 0.18, s * 0.04) << QPointF(s * 0.64, s * 0.04)
          << QPointF(s * 0.84, s * 0.24) << QPointF(s * 0.84, s * 0.96)
          << QPointF(s * 0.18, s * 0.96);
    p.setPen(QPen(kInk, qMax(1.0, s / 24)));
    p.setBrush(kPaper);
    p.drawPolygon(sheet);
    DrawBalloon(p, QRectF(s * 0.26, s * 0.34, s * 0.5, s * 0.42));
    return image;
}

QImage ToolbarIcon(ToolbarImage which) {
    QImage image = Blank(16);
    QPainter p(&image);
    switch (which) {
    case ToolbarImage::Export: {
        // A page with an arrow leaving it.
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawRect(1, 1, 9, 13);
        p.setPen(QPen(kAccent, 2));
        p.drawLine(6, 8, 14, 8);
        p.drawLine(11, 5, 14, 8);
        p.drawLine(11, 11, 14, 8);
        break;
    }
    case ToolbarImage::MoveUp:
    case ToolbarImage::MoveDown:
        DrawArrow(p, which == ToolbarImage::MoveUp);
        break;
    case ToolbarImage::Capture: {
        // A camera.
        p.setPen(kInk);
        p.setBrush(QColor(0x70, 0x70, 0x78));
        p.drawRect(1, 4, 13, 9);
        p.drawRect(5, 2, 5, 2);
        p.setBrush(kAccent);
        p.drawEllipse(QPoint(8, 9), 3, 3);
        break;
    }
    case ToolbarImage::Window: {
        // A window with its title bar and a pointer on it.
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawRect(1, 2, 12, 10);
        p.fillRect(2, 3, 11, 2, kAccent);
        QPolygon pointer;
        pointer << QPoint(9, 7) << QPoint(9, 15) << QPoint(11, 13) << QPoint(13, 15)
                << QPoint(14, 14) << QPoint(12, 12) << QPoint(15, 11);
        p.setBrush(Qt::black);
        p.setPen(Qt::white);
        p.drawPolygon(pointer);
        break;
    }
    }
    return image;
}
