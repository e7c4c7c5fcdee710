#pragma once

#include <QPointF>

class QWidget;

// Hands a drag of the window to the window manager (_NET_WM_MOVERESIZE), so
// that its move follows the pointer from now on, with its edge snapping and
// resistance. anchor is the screen point that belongs to the window's current
// position: the pointer moves the window by how far it is from there, so the
// part of the drag that came before the hand-over is not lost. It is in Qt's
// logical pixels, like the window's position.
// False, and nothing done, where the display is not X11, the window manager
// offers no such move, or the left button is no longer down.
bool StartWindowManagerMove(QWidget* window, QPointF anchor);
