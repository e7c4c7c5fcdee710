#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <array>

// Directions of the balloon's tail, in the order a right-click steps through them.
enum BalloonTail : int {
    TailNone = 0,
    TailUpLeft = 1,
    TailUpRight = 2,
    TailDownLeft = 3,
    TailDownRight = 4,
};

// The fixed text box size while the edit box is open.
inline constexpr int kEditingWidth = 300;
inline constexpr int kEditingHeight = 130;

using BalloonPoints = std::array<QPoint, 8>;

// What a shape operation applies to the window for a text box of w x h.
struct BalloonShape {
    BalloonPoints points{};
    int windowHeight = 0; // the window is always w wide
    QPoint textOrigin;
};

// Outline, window height and text origin; a tail outside 1..4 means no tail.
BalloonShape BalloonShapeFor(int tail, int w, int h);

// The tail after a right-click: none, up-left, up-right, down-left, down-right, none.
int NextTail(int tail);

// How far the window moves so that the tip keeps its screen pixel when the box
// changes from the editing size to the text size `text` (ShiftToText) or back
// (ShiftToEditing). The two are exact inverses.
QPoint TipShiftToText(int tail, QSize text);
QPoint TipShiftToEditing(int tail, QSize text);

// The pixel of the window's shape that the tail points with, for a text box
// of w x h: the shape's pixel nearest the tail's corner; the top-left pixel of
// the shape for no tail.
QPoint TailTipPixel(int tail, int w, int h);
// The same for a shape given as a region (a scaled one, say).
QPoint TipPixelOf(const QRegion& shape, int tail);

// The black one-pixel frame of the balloon window's control 1000: only its
// top and left edges can ever lie inside a balloon's shape.
inline constexpr QRect kFrameControlRect(0, 0, 2234, 1180);

// Where the edit box sits in the editing layout.
QRect EditBoxRect(int tail);

// The window's shape and input area: the polygon with odd-even filling.
QRegion BalloonRegion(const BalloonPoints& points);
// The band of the region's own pixels that touch its outside within width
// pixels horizontally or height pixels vertically: the painted outline.
QRegion FrameRegion(const QRegion& region, int width, int height);
