#include "capture/balloongeometry.h"

#include <QPolygon>

#include <algorithm>

BalloonShape BalloonShapeFor(int tail, int w, int h) {
    BalloonShape s;
    switch (tail) {
    case TailUpLeft:
        s.points = {
            {{0, 0}, {40, 30}, {w, 30}, {w, h + 40}, {1, h + 40}, {1, 30}, {20, 30}, {0, 0}}};
        s.windowHeight = h + 40;
        s.textOrigin = {5, 35};
        break;
    case TailUpRight:
        s.points = {{{w, 0},
                     {w - 20, 30},
                     {w, 30},
                     {w, h + 40},
                     {1, h + 40},
                     {1, 30},
                     {w - 40, 30},
                     {w, 0}}};
        s.windowHeight = h + 40;
        s.textOrigin = {5, 35};
        break;
    case TailDownLeft:
        s.points = {{{0, h + 40},
                     {40, h + 10},
                     {w, h + 10},
                     {w, 0},
                     {1, 0},
                     {1, h + 10},
                     {20, h + 10},
                     {0, h + 40}}};
        s.windowHeight = h + 40;
        s.textOrigin = {5, 5};
        break;
    case TailDownRight:
        s.points = {{{w, h + 40},
                     {w - 20, h + 10},
                     {w, h + 10},
                     {w, 0},
                     {1, 0},
                     {1, h + 10},
                     {w - 40, h + 10},
                     {w, h + 40}}};
        s.windowHeight = h + 40;
        s.textOrigin = {5, 5};
        break;
    default:
        // P1 to P3 are extra points on the top edge, so every shape has eight.
        s.points = {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {w, 1}, {w, h}, {1, h}, {1, 1}}};
        s.windowHeight = h;
        s.textOrigin = {5, 5};
        break;
    }
    return s;
}

int NextTail(int tail) {
    return (tail >= TailNone && tail < TailDownRight) ? tail + 1 : TailNone;
}

QPoint TipShiftToText(int tail, QSize text) {
    const bool right = tail == TailUpRight || tail == TailDownRight;
    const bool down = tail == TailDownLeft || tail == TailDownRight;
    return {right ? kEditingWidth - text.width() : 0, down ? kEditingHeight - text.height() : 0};
}

QPoint TipShiftToEditing(int tail, QSize text) {
    return -TipShiftToText(tail, text);
}

QPoint TipPixelOf(const QRegion& shape, int tail) {
    const bool right = tail == TailUpRight || tail == TailDownRight;
    const bool down = tail == TailDownLeft || tail == TailDownRight;
    // The row of the tip, then the pixel of that row nearest the corner.
    const QRect bounds = shape.boundingRect();
    const int row = down ? bounds.bottom() : bounds.top();
    int column = right ? bounds.left() : bounds.right();
    for (const QRect& r : shape) {
        if (r.top() > row || r.bottom() < row)
            continue;
        column = right ? std::max(column, r.right()) : std::min(column, r.left());
    }
    return {column, row};
}

QPoint TailTipPixel(int tail, int w, int h) {
    return TipPixelOf(BalloonRegion(BalloonShapeFor(tail, w, h).points), tail);
}

QRect EditBoxRect(int tail) {
    const bool up = tail == TailUpLeft || tail == TailUpRight;
    return {10, up ? 50 : 10, 240, 100};
}

QRegion BalloonRegion(const BalloonPoints& points) {
    QPolygon polygon;
    for (const QPoint& p : points)
        polygon << p;
    return QRegion(polygon, Qt::OddEvenFill);
}

QRegion FrameRegion(const QRegion& region, int width, int height) {
    // A pixel stays inside when the region also holds the pixels width to its
    // left and right and height above and below it.
    const QRegion inner = region.translated(-width, 0) & region.translated(width, 0) &
                          region.translated(0, -height) & region.translated(0, height);
    return region - inner;
}
