#include "data/pageitem.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

QRect PageItem::Box() const {
    const int left = std::min(start.x(), end.x());
    const int top = std::min(start.y(), end.y());
    const int right = std::max(start.x(), end.x());
    const int bottom = std::max(start.y(), end.y());
    return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
}

QRect PageItem::Bounds() const {
    if (IsLine()) {
        // The head of an arrow reaches out three times the stroke's width.
        const int reach = std::max(1, width) * (kind == PageItemKind::Arrow ? 4 : 1) + 2;
        return Box().adjusted(-reach, -reach, reach + 1, reach + 1);
    }
    if (kind == PageItemKind::Frame)
        return Box().adjusted(-width, -width, width, width);
    return Box();
}

PageItem MakePageItem(PageItemKind kind, QPoint start, QPoint end) {
    PageItem item;
    item.kind = kind;
    item.start = start;
    item.end = end;
    switch (kind) {
    case PageItemKind::Redaction:
    case PageItemKind::Text:
        item.color = Qt::black;
        break;
    case PageItemKind::Pixelate:
        item.width = 10;
        break;
    case PageItemKind::Highlight:
        item.color = QColor(255, 230, 0, 96);
        break;
    case PageItemKind::Frame:
    case PageItemKind::Arrow:
    case PageItemKind::Line:
    case PageItemKind::Marker:
        item.color = QColor(220, 30, 30);
        break;
    case PageItemKind::Balloon:
        item.color = Qt::black;
        item.tail = 0;
        break;
    }
    return item;
}

QRect PageEdits::Shown() const {
    const QRect whole(QPoint(0, 0), original.Size());
    return crop.isEmpty() ? whole : crop.intersected(whole);
}

int PageEdits::MarkerNumber(size_t index) const {
    int number = markerStart;
    for (size_t i = 0; i < index && i < items.size(); ++i)
        number += items[i].kind == PageItemKind::Marker;
    return number;
}

bool PageEdits::IsPlain() const {
    return items.empty() && (crop.isEmpty() || crop == QRect(QPoint(0, 0), original.Size()));
}

namespace {
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return QLineF(p, nearest).length();
}

bool near(QPoint a, QPoint b, int tolerance) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}
} // namespace

ItemHandle HitItem(const PageItem& item, QPoint point, int tolerance) {
    if (item.IsLine()) {
        if (near(point, item.end, tolerance))
            return ItemHandle::End;
        if (near(point, item.start, tolerance))
            return ItemHandle::Start;
        const double reach = tolerance + item.width / 2.0;
        return distanceToSegment(point, item.start, item.end) <= reach ? ItemHandle::Inside
                                                                       : ItemHandle::None;
    }
    const QRect box = item.Box();
    const QPoint right(box.left() + box.width(), box.top());
    const QPoint bottomLeft(box.left(), box.top() + box.height());
    const QPoint bottomRight(box.left() + box.width(), box.top() + box.height());
    if (near(point, bottomRight, tolerance))
        return ItemHandle::BottomRight;
    if (near(point, box.topLeft(), tolerance))
        return ItemHandle::TopLeft;
    if (near(point, right, tolerance))
        return ItemHandle::TopRight;
    if (near(point, bottomLeft, tolerance))
        return ItemHandle::BottomLeft;
    return box.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(point)
               ? ItemHandle::Inside
               : ItemHandle::None;
}

PageItem DragItem(const PageItem& item, ItemHandle handle, QPoint delta) {
    PageItem moved = item;
    if (item.IsLine() || handle == ItemHandle::Inside || handle == ItemHandle::None) {
        if (handle == ItemHandle::Start || handle == ItemHandle::Inside)
            moved.start += delta;
        if (handle == ItemHandle::End || handle == ItemHandle::Inside)
            moved.end += delta;
        return moved;
    }
    // A box's corner: its two points become that box's corners, so that the
    // handle's corner follows the pointer and the opposite one stays.
    const QRect box = item.Box();
    QPoint topLeft = box.topLeft();
    QPoint bottomRight(box.left() + box.width(), box.top() + box.height());
    switch (handle) {
    case ItemHandle::TopLeft:
        topLeft += delta;
        break;
    case ItemHandle::TopRight:
        topLeft.ry() += delta.y();
        bottomRight.rx() += delta.x();
        break;
    case ItemHandle::BottomLeft:
        topLeft.rx() += delta.x();
        bottomRight.ry() += delta.y();
        break;
    default:
        bottomRight += delta;
        break;
    }
    moved.start = topLeft;
    moved.end = bottomRight;
    return moved;
}

int ItemAt(const std::vector<PageItem>& items, QPoint point, int tolerance) {
    for (size_t i = items.size(); i-- > 0;)
        if (HitItem(items[i], point, tolerance) != ItemHandle::None)
            return int(i);
    return -1;
}
