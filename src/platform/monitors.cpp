#include "platform/monitors.h"

QRegion UncoveredParts(const QRect& area, const std::vector<QRect>& monitors) {
    if (monitors.empty())
        return {};
    QRegion uncovered(area);
    for (const QRect& monitor : monitors)
        uncovered -= monitor;
    return uncovered;
}
