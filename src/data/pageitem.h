#pragma once

#include "data/storedpicture.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

// What a mark drawn on a page is.
enum class PageItemKind {
    Redaction, // an opaque box that hides what is under it
    Pixelate,  // coarse blocks of the picture (a reader may still guess what was there)
    Highlight, // a translucent box
    Frame,     // a rectangle's outline
    Arrow,     // a line with a head at its end
    Line,
    Marker,  // a filled circle with its number
    Text,    // text in the balloon font
    Balloon, // the balloon's shape with text of its own
};

// One mark on a page, in the pixels of the page's original picture. A box is
// the rectangle between start and end (either way round); a line or an arrow
// runs from start to end.
struct PageItem {
    PageItemKind kind = PageItemKind::Redaction;
    QPoint start;
    QPoint end;
    QColor color;  // the fill of a box or a marker, the colour of a line or text
    int width = 3; // of a frame's, a line's or an arrow's stroke; a pixelate block's side
    QString text;  // text and balloon; lines end in "\n"
    QString fontFamily;
    int pointSize = 12;
    int fontWeight = 400;
    int tail = 0;     // a balloon's tail (BalloonTail)
    QColor fillColor; // a balloon's inside
    QColor lineColor; // a balloon's outline

    // The rectangle between the two points (at least one pixel each way).
    QRect Box() const;
    // Every pixel the item may paint, a line's stroke and an arrow's head included.
    QRect Bounds() const;
    bool IsLine() const { return kind == PageItemKind::Arrow || kind == PageItemKind::Line; }
    friend bool operator==(const PageItem&, const PageItem&) = default;
};

// A new item of kind from start to end with the program's defaults for it
// (black redaction, yellow translucent highlight, red frame, arrow, line and
// marker, black text).
PageItem MakePageItem(PageItemKind kind, QPoint start, QPoint end);

// What stays editable of a page: the picture as it was captured, the marks
// on it and the part kept by a crop. The page's own picture is this one made
// flat (RenderPage).
struct PageEdits {
    StoredPicture original;
    QRect crop; // in the original's pixels; empty: the whole picture
    int markerStart = 1;
    std::vector<PageItem> items; // painted in this order, the last on top

    // The rectangle of the original that the page shows.
    QRect Shown() const;
    // The number the marker items[index] shows: markers count up from
    // markerStart in the order of the items, so removing one renumbers the
    // later ones.
    int MarkerNumber(size_t index) const;
    // Edits that change nothing: no marks and no crop.
    bool IsPlain() const;
    // The same marks and crop (the originals compared as pictures shared).
    friend bool operator==(const PageEdits& a, const PageEdits& b) {
        return a.original.SameAs(b.original) && a.crop == b.crop &&
               a.markerStart == b.markerStart && a.items == b.items;
    }
};

// Edits are shared between copies of a page and never changed in place: an
// edit makes new ones.
using PageEditsPtr = std::shared_ptr<const PageEdits>;

// Where a point falls on an item: nowhere, inside it (a move), or on one of
// its handles (a resize that moves that end or corner).
enum class ItemHandle {
    None,
    Inside,
    Start, // a line's start
    End,   // a line's end
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The handle of item at point, within tolerance pixels of a handle or a line.
ItemHandle HitItem(const PageItem& item, QPoint point, int tolerance);
// The item moved by delta (Inside) or with the handle taken to delta further.
PageItem DragItem(const PageItem& item, ItemHandle handle, QPoint delta);
// The index of the topmost item at point, -1 when none.
int ItemAt(const std::vector<PageItem>& items, QPoint point, int tolerance);
