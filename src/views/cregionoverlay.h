#pragma once

#include "capture/capturecommands.h"
#include "capture/regiondrag.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <optional>

class QEventLoop;

// The target region's choice on a Wayland desktop: a frozen picture of the
// whole screen, shown over it, on which the user drags a rectangle (its size
// shown while dragging); the release, or Enter, takes it, Escape or the right
// button gives up. Where the desktop tells window rectangles a click without
// a drag takes the window under the pointer. A window that no window manager
// places or decorates, so that it covers the screen exactly.
class CRegionOverlay : public QWidget {
    Q_OBJECT
public:
    // frozen: the screen's picture, its top-left corner at origin (screen
    // coordinates); windowAt may be empty where the desktop tells no window.
    CRegionOverlay(const QImage& frozen, QPoint origin, CaptureHost::WindowRectAt windowAt);
    ~CRegionOverlay() override;

    // Shows the overlay and waits for the user; the rectangle chosen, in
    // screen coordinates, or nullopt.
    std::optional<QRect> Run();

    // The hint shown until a drag starts.
    QString HintText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPoint ToScreen(QPointF local) const;
    QRectF ToLocal(const QRect& screen) const;
    void Finish(std::optional<QRect> chosen);
    void GrabInput();

    QImage m_frozen;
    QPoint m_origin;
    CaptureHost::WindowRectAt m_windowAt;
    RegionDrag m_drag;
    QPoint m_pointer; // screen coordinates
    std::optional<QRect> m_chosen;
    QEventLoop* m_loop = nullptr;
    int m_grabTries = 0;
};
