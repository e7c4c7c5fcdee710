#pragma once

#include <QPoint>
#include <QPointF>

// Qt's logical pixels and the X screen's own pixels. With a display scale
// other than 1 (QT_SCALE_FACTOR, or the desktop's HiDPI setting) Qt lays our
// windows out in logical pixels, while the window manager and the X server
// count screen pixels. Qt keeps each screen's top-left corner where it is and
// scales the rest of the screen by its device pixel ratio; this follows the
// same rule, for the screen under the point (else the primary one).
QPoint ToScreenPixels(QPointF logical);
