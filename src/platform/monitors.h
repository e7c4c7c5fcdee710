#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

// The parts of a screen area (root-window pixels) that no monitor shows: with
// monitors of different sizes, or apart, the X screen is their bounding box,
// and what lies in its gaps is never on view. Without any monitor known the
// whole screen counts as shown.
QRegion UncoveredParts(const QRect& area, const std::vector<QRect>& monitors);
