#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWindow>

#include <optional>
#include <vector>

class CImage;

// Everything that touches other programs' windows or the screen. Windows are
// named by their X window id (WId); 0 names none. Rectangles are in physical
// screen pixels. A window may vanish at any moment: every query then answers
// "none" instead of failing.
class Desktop {
public:
    virtual ~Desktop() = default;

    // False for the stand-in used where there is no X11 display.
    virtual bool IsAvailable() const = 0;

    // The window the user works with, once our own windows are hidden: the
    // window manager's active window when it names a window not ours (after a
    // short wait for the window manager to move the focus), else the topmost
    // normal window that is not minimized and not ours, else 0. ours lists the
    // ids of this program's top-level windows; windows of this process count as
    // ours in any case.
    virtual WId ForegroundWindow(const std::vector<WId>& ours) = 0;

    // The window on screen as the user sees it: window-manager decorations
    // included, and without the invisible shadow margins that a program which
    // draws its own frame keeps inside its window (GTK's _GTK_FRAME_EXTENTS
    // under a compositing window manager).
    virtual std::optional<QRect> WindowRect(WId window) = 0;
    virtual bool IsMinimized(WId window) = 0;
    // The window's title as its program names it, empty when it has none.
    virtual QString WindowTitle(WId window) = 0;
    virtual bool Exists(WId window) = 0;

    // Gives the window the outer size (as WindowRect counts it: shadow
    // margins come on top), keeping its top-left corner, raises and shows it,
    // then reads the rectangle back (size hints may round the size). nullopt
    // when the window is gone.
    virtual std::optional<QRect> ResizeWindow(WId window, QSize outerSize) = 0;

    // Makes the window the one the user works with, as the window manager shows
    // it (focused, its title bar active): nothing when it already is, else asks
    // the window manager and waits a short while until it is.
    enum class Activation { AlreadyActive, Activated, Refused };
    virtual Activation ActivateWindow(WId window) = 0;

    // The whole screen: the root window, all monitors together.
    virtual QRect ScreenRect() = 0;

    // Copies the screen area of the image's size at topLeft into the image
    // (24 bits); what lies outside the screen is black. False when nothing
    // could be copied.
    virtual bool CopyScreen(QPoint topLeft, CImage& image) = 0;
};

// The desktop layer in use: the X11 one on an X display, else the stand-in.
// PICTRA_DESKTOP=null forces the stand-in.
Desktop& TheDesktop();
