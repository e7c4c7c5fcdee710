#pragma once

#include "capture/balloongeometry.h"
#include "data/cdata.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QStringList>

class CData;
class CImage;
class QPainter;

QColor ColorFromRef(COLORREF color);

// What one paint of the balloon draws.
struct BalloonPicture {
    BalloonPoints points{};
    int frameWidth = 1;
    QStringList lines;
    QPoint textOrigin;
    int pointSize = 12; // the line pitch is pointSize + 7
    QFont font;
    COLORREF fillColor = 0;
    COLORREF lineColor = 0;
    COLORREF textColor = 0;
};

// Fills the polygon, frames it inside its edge and draws each line with its
// top-left corner at the origin plus one pitch per line, on no background.
void PaintBalloon(QPainter& painter, const BalloonPicture& picture);

// The picture of the balloon for a text (its edit text, "\r\n" breaks and
// all) and a tail as its window lays it out, in the look that the guide
// gives it (colours, point size) and the balloon font.
struct BalloonWindowPicture {
    BalloonPicture picture;
    QSize size; // the window's size in logical pixels
};
BalloonWindowPicture LayOutBalloon(const QString& text, int tail, const CData& data,
                                   const QFont& font);

// The scale of the screen a balloon is shown on: device pixels per logical
// pixel, and the dots per inch that fonts are measured in.
struct BalloonScale {
    qreal pixelRatio = 1;
    int dpi = 96;
};

// Paints the balloon into a page picture as its window shows it on screen,
// the window's top-left corner at topLeft (picture pixels, which are device
// pixels): its painting and the top and left edges of control 1000, inside
// the window's shape only; what lies outside the picture is left out.
void PaintBalloonWindow(CImage& target, QPoint topLeft, const BalloonWindowPicture& balloon,
                        const BalloonScale& scale = {});
// The window's shape in device pixels, as the window system is given it.
QRegion BalloonDeviceShape(const BalloonPoints& points, qreal pixelRatio);
