#pragma once

#include "data/pageitem.h"

#include <optional>

// What a press on the page does in the edit mode.
enum class PageTool {
    Select, // select, move and resize marks
    Crop,   // drag the rectangle the page keeps
    Redaction,
    Pixelate,
    Highlight,
    Frame,
    Arrow,
    Line,
    Marker,
    Text,
    Balloon,
};

// The kind of mark a tool draws; none for Select and Crop.
std::optional<PageItemKind> ToolItemKind(PageTool tool);

// The editing of one page's marks with the pointer, in the pixels of the
// page's original: which mark is selected, the drag under way and what a
// press, a move and a release make of them. The widget that shows the page
// feeds it pointer positions and keys and commits what it returns.
class PageEditSession {
public:
    // Starts on a page: its edits, or a page as captured (picture, no edits).
    // The selection stays where it still names a mark.
    void Begin(const PageEditsPtr& edits, const StoredPicture& picture);
    void End();
    bool Active() const { return m_active; }

    PageTool Tool() const { return m_tool; }
    void SetTool(PageTool tool);
    // What a new mark of the tool's kind starts as (colour, width, font).
    void SetTemplate(const PageItem& item) { m_template = item; }
    const PageItem& Template() const { return m_template; }

    // The edits as they stand, a drag under way included.
    const PageEdits& Edits() const { return m_edits; }
    int Selected() const { return m_selected; }
    void Select(int index);
    // The crop rectangle being dragged, empty when none.
    QRect CropDrag() const { return m_cropDrag; }
    bool Dragging() const { return m_drag != Drag::None; }

    // Pointer press, move and release at point; Release returns true when
    // the edits changed (to be committed as Edits()).
    void Press(QPoint point);
    void Move(QPoint point);
    bool Release(QPoint point);
    // Gives up a drag under way: the edits are as before it.
    void Cancel();

    // Removes the selected mark (later markers renumber); false when none.
    bool DeleteSelected();
    // Moves the selected mark by delta; false when none.
    bool MoveSelected(QPoint delta);
    // Replaces the selected mark; false when none.
    bool ReplaceSelected(const PageItem& item);
    bool SetMarkerStart(int start);
    // The mark a release has just made that waits for its text (text and
    // balloon), -1 when none.
    int WaitingForText() const { return m_waitingForText; }
    void TextGiven() { m_waitingForText = -1; }

    // How near, in the original's pixels, a press must be to take a handle.
    void SetTolerance(int pixels) { m_tolerance = pixels; }

private:
    enum class Drag { None, Item, NewItem, Crop };

    bool m_active = false;
    PageTool m_tool = PageTool::Select;
    PageItem m_template;
    PageEdits m_edits;
    PageEdits m_before; // the edits when the drag began
    int m_selected = -1;
    Drag m_drag = Drag::None;
    ItemHandle m_handle = ItemHandle::None;
    QPoint m_press;
    QRect m_cropDrag;
    int m_waitingForText = -1;
    int m_tolerance = 4;
};
