#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

// The choice of a screen region on a frozen picture of the screen: the user
// drags a rectangle with the left button, or clicks to take the window under
// the pointer. Points are in the coordinates of the picture's screen area.
class RegionDrag {
public:
    // bounds: the screen area the picture shows; no region reaches past it.
    // dragDistance: how far the pointer must go before a press is a drag.
    RegionDrag(const QRect& bounds, int dragDistance);

    void Press(QPoint point);
    void Move(QPoint point);
    // What the release of the left button gives.
    enum class Outcome {
        Nothing, // no press, or a drag that encloses no pixel
        Region,  // a dragged rectangle: Region() holds it
        Click,   // a press and release without a drag, at ClickPoint()
    };
    Outcome Release(QPoint point);

    bool IsPressed() const { return m_pressed; }
    bool IsDragging() const { return m_dragging; }
    // The rectangle dragged so far: from the press to the pointer, whichever
    // way the pointer went, cut to the bounds; nullopt before a drag and
    // where it encloses no pixel.
    std::optional<QRect> Region() const;
    QPoint ClickPoint() const { return m_press; }
    // The size of the rectangle dragged so far, "W x H", empty without one.
    QString SizeText() const;

private:
    QRect m_bounds;
    int m_dragDistance;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_press;
    QPoint m_pointer;
};
