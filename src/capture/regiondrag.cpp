#include "capture/regiondrag.h"

#include <algorithm>

RegionDrag::RegionDrag(const QRect& bounds, int dragDistance)
    : m_bounds(bounds), m_dragDistance(std::max(dragDistance, 1)) {}

void RegionDrag::Press(QPoint point) {
    m_pressed = true;
    m_dragging = false;
    m_press = m_pointer = point;
}

void RegionDrag::Move(QPoint point) {
    if (!m_pressed)
        return;
    m_pointer = point;
    if ((point - m_press).manhattanLength() >= m_dragDistance)
        m_dragging = true;
}

RegionDrag::Outcome RegionDrag::Release(QPoint point) {
    if (!m_pressed)
        return Outcome::Nothing;
    Move(point);
    m_pressed = false;
    if (!m_dragging)
        return Outcome::Click;
    return Region() ? Outcome::Region : Outcome::Nothing;
}

std::optional<QRect> RegionDrag::Region() const {
    if (!m_dragging)
        return std::nullopt;
    // The pixels between the two points: the one pressed on is in, the one
    // under the pointer is the first one out.
    const QRect dragged(
        QPoint(std::min(m_press.x(), m_pointer.x()), std::min(m_press.y(), m_pointer.y())),
        QSize(std::abs(m_pointer.x() - m_press.x()), std::abs(m_pointer.y() - m_press.y())));
    const QRect region = dragged & m_bounds;
    if (region.isEmpty())
        return std::nullopt;
    return region;
}

QString RegionDrag::SizeText() const {
    const auto region = Region();
    if (!region)
        return {};
    return QStringLiteral("%1 x %2").arg(region->width()).arg(region->height());
}
