#include "data/pageeditsession.h"

#include <algorithm>
#include <cstdlib>

namespace {
// A press and release closer than this is a click, not a drag.
constexpr int kClick = 3;
// A marker placed by a click.
constexpr int kMarkerSize = 28;

bool isClick(QPoint a, QPoint b) {
    return std::abs(a.x() - b.x()) < kClick && std::abs(a.y() - b.y()) < kClick;
}
} // namespace

std::optional<PageItemKind> ToolItemKind(PageTool tool) {
    switch (tool) {
    case PageTool::Select:
    case PageTool::Crop:
        return std::nullopt;
    case PageTool::Redaction:
        return PageItemKind::Redaction;
    case PageTool::Pixelate:
        return PageItemKind::Pixelate;
    case PageTool::Highlight:
        return PageItemKind::Highlight;
    case PageTool::Frame:
        return PageItemKind::Frame;
    case PageTool::Arrow:
        return PageItemKind::Arrow;
    case PageTool::Line:
        return PageItemKind::Line;
    case PageTool::Marker:
        return PageItemKind::Marker;
    case PageTool::Text:
        return PageItemKind::Text;
    case PageTool::Balloon:
        return PageItemKind::Balloon;
    }
    return std::nullopt;
}

void PageEditSession::Begin(const PageEditsPtr& edits, const StoredPicture& picture) {
    m_active = true;
    if (edits) {
        m_edits = *edits;
    } else {
        m_edits = PageEdits();
        m_edits.original = picture;
    }
    m_drag = Drag::None;
    m_cropDrag = QRect();
    if (m_selected >= int(m_edits.items.size()))
        m_selected = -1;
    if (m_waitingForText >= int(m_edits.items.size()))
        m_waitingForText = -1;
}

void PageEditSession::End() {
    m_active = false;
    m_drag = Drag::None;
    m_selected = -1;
    m_waitingForText = -1;
    m_cropDrag = QRect();
    m_edits = PageEdits();
}

void PageEditSession::SetTool(PageTool tool) {
    Cancel();
    m_tool = tool;
}

void PageEditSession::Select(int index) {
    m_selected = index >= 0 && index < int(m_edits.items.size()) ? index : -1;
}

void PageEditSession::Press(QPoint point) {
    if (!m_active)
        return;
    Cancel();
    m_before = m_edits;
    m_press = point;
    if (m_tool == PageTool::Crop) {
        m_drag = Drag::Crop;
        m_cropDrag = QRect(point, QSize(1, 1));
        return;
    }
    if (const auto kind = ToolItemKind(m_tool)) {
        PageItem item = m_template.kind == *kind ? m_template : MakePageItem(*kind, {}, {});
        item.start = item.end = point;
        m_edits.items.push_back(item);
        m_selected = int(m_edits.items.size()) - 1;
        m_drag = Drag::NewItem;
        return;
    }
    // The selected mark's handles come before the marks above it.
    if (m_selected >= 0) {
        m_handle = HitItem(m_edits.items[size_t(m_selected)], point, m_tolerance);
        if (m_handle != ItemHandle::None) {
            m_drag = Drag::Item;
            return;
        }
    }
    m_selected = ItemAt(m_edits.items, point, m_tolerance);
    if (m_selected >= 0) {
        m_handle = HitItem(m_edits.items[size_t(m_selected)], point, m_tolerance);
        m_drag = Drag::Item;
    }
}

void PageEditSession::Move(QPoint point) {
    switch (m_drag) {
    case Drag::None:
        return;
    case Drag::Crop:
        // Between the two points, as a box mark is.
        m_cropDrag = MakePageItem(PageItemKind::Frame, m_press, point).Box();
        return;
    case Drag::NewItem:
        m_edits.items[size_t(m_selected)].end = point;
        return;
    case Drag::Item:
        m_edits.items[size_t(m_selected)] =
            DragItem(m_before.items[size_t(m_selected)], m_handle, point - m_press);
        return;
    }
}

bool PageEditSession::Release(QPoint point) {
    if (m_drag == Drag::None)
        return false;
    Move(point);
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Crop) {
        const QRect rect = m_cropDrag.intersected(m_edits.Shown());
        m_cropDrag = QRect();
        if (isClick(m_press, point) || rect.isEmpty())
            return false;
        m_edits.crop = rect;
        return true;
    }
    if (drag == Drag::NewItem) {
        PageItem& item = m_edits.items[size_t(m_selected)];
        if (isClick(m_press, point)) {
            switch (item.kind) {
            case PageItemKind::Marker:
                item.start = point - QPoint(kMarkerSize / 2, kMarkerSize / 2);
                item.end = item.start + QPoint(kMarkerSize, kMarkerSize);
                break;
            case PageItemKind::Text:
                item.end = point + QPoint(200, 2 * (item.pointSize + 7));
                break;
            case PageItemKind::Balloon:
                item.end = point + QPoint(200, 2 * (item.pointSize + 7) + 10 + 40);
                break;
            default:
                // A click of a box or line tool draws nothing.
                m_edits = m_before;
                m_selected = -1;
                return false;
            }
        }
        if (item.kind == PageItemKind::Text || item.kind == PageItemKind::Balloon)
            m_waitingForText = m_selected;
        return true;
    }
    return !(m_edits.items == m_before.items);
}

void PageEditSession::Cancel() {
    if (m_drag == Drag::None)
        return;
    m_edits = m_before;
    m_drag = Drag::None;
    m_cropDrag = QRect();
    if (m_selected >= int(m_edits.items.size()))
        m_selected = -1;
}

bool PageEditSession::DeleteSelected() {
    if (m_drag != Drag::None || m_selected < 0)
        return false;
    m_edits.items.erase(m_edits.items.begin() + m_selected);
    m_selected = -1;
    m_waitingForText = -1;
    return true;
}

bool PageEditSession::MoveSelected(QPoint delta) {
    if (m_drag != Drag::None || m_selected < 0)
        return false;
    PageItem& item = m_edits.items[size_t(m_selected)];
    item = DragItem(item, ItemHandle::Inside, delta);
    return true;
}

bool PageEditSession::ReplaceSelected(const PageItem& item) {
    if (m_drag != Drag::None || m_selected < 0)
        return false;
    m_edits.items[size_t(m_selected)] = item;
    return true;
}

bool PageEditSession::SetMarkerStart(int start) {
    if (m_drag != Drag::None || start == m_edits.markerStart)
        return false;
    m_edits.markerStart = start;
    return true;
}
