#pragma once

#include "capture/balloongeometry.h"
#include "data/cdata.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QStringList>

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
