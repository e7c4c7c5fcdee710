#pragma once

#include "platform/cimage.h"

#include <QCoreApplication>
#include <QKeyCombination>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What a desktop layer tells the program while it works: a screen copy that
// waits for the desktop (which may be asking the user whether to allow it)
// says so, and a question the desktop asks belongs to one of our windows.
class DesktopObserver {
public:
    virtual ~DesktopObserver() = default;
    // What the copy waits for, in the program's language; an empty text when
    // the wait is over.
    virtual void DesktopWaiting(const QString& text) = 0;
    // The window that a question of the desktop belongs to, 0 for none.
    virtual WId DesktopQuestionParent() const = 0;
    // Something the user should know that stops nothing (the copy goes
    // another way, say), in the program's language.
    virtual void DesktopNotice(const QString& text) { Q_UNUSED(text); }
};

// A press of the primary button somewhere on the screen, as a watch of the
// desktop (Desktop::WatchPresses) saw it, with the screen copied at once.
struct ScreenPress {
    QPoint point;      // where the pointer was, in screen pixels
    WId window = 0;    // the top-level window under it (its client), 0 for none known
    bool ours = false; // that window is one of this program's
    QRect area;        // the area the picture holds; empty when the press lay outside it
    CImage picture;    // the area copied right after the press, before the program
                       // under the pointer has had time to repaint
    // The title of the window the press lies on, as Desktop::TitleAt(point,
    // window) gives it, where the watch read it with the copy; nullopt where
    // it did not.
    std::optional<QString> title;
};

// A watch of the pointer's presses; it ends with the object.
class PressWatch {
public:
    virtual ~PressWatch() = default;
    // The screen area copied at each press that lies inside it; an empty one
    // copies nothing. Takes effect from the next press on.
    virtual void SetArea(const QRect& area) = 0;
    // Whether each press inside the area should carry the title of its
    // window, read on the spot while the programs that react to the click
    // have not yet kept the display server busy. Off by default.
    virtual void SetTitlesWanted(bool wanted) { (void)wanted; }
};
// What a watch calls for each press, on the thread that started the watch,
// one press after the other.
using PressHandler = std::function<void(ScreenPress& press)>;

// Everything that touches other programs' windows or the screen. Windows are
// named by their X window id (WId); 0 names none. Rectangles are in physical
// screen pixels. A window may vanish at any moment: every query then answers
// "none" instead of failing.
class Desktop {
public:
    virtual ~Desktop() = default;

    // False for the stand-in used where there is no desktop to reach.
    virtual bool IsAvailable() const = 0;

    // What the commands need of a desktop. Each layer says which it can do
    // and, for each it cannot, why.
    enum class Ability {
        ReadWindows,   // find the window the user works with and read its rectangle
        LocateWindows, // tell the rectangle of the window under a point (WindowRectAt)
        ResizeWindows, // give another program's window a size
        CopyScreen,    // copy what the screen shows
        GrabKeys,      // a shortcut of ours that works whichever program has the focus
        WatchPresses,  // tell of pointer presses in other programs' windows (WatchPresses)
    };
    // Why the desktop cannot do it, in the program's language, for the
    // commands to show; empty when it can.
    virtual QString Missing(Ability ability) const = 0;
    bool Can(Ability ability) const { return Missing(ability).isEmpty(); }

    // The window the user works with, once our own windows are hidden: the
    // window manager's active window when it names a window not ours (after a
    // short wait for the window manager to move the focus), else the topmost
    // normal window that is not minimized and not ours, else 0. ours lists the
    // ids of this program's top-level windows; windows of this process count as
    // ours in any case.
    virtual WId ForegroundWindow(const std::vector<WId>& ours) = 0;

    // The topmost shown, normal, not minimized window that is not ours and
    // whose rectangle (as WindowRect gives it) holds the point; 0 for none.
    virtual WId WindowAt(QPoint point, const std::vector<WId>& ours) = 0;
    // The rectangle of the window that WindowAt would give, also where the
    // desktop tells window rectangles but gives the windows no ids of ours;
    // nullopt for none, or where the desktop does not tell.
    virtual std::optional<QRect> WindowRectAt(QPoint point, const std::vector<WId>& ours) = 0;

    // The window on screen as the user sees it: window-manager decorations
    // included, and without the invisible shadow margins that a program which
    // draws its own frame keeps inside its window (GTK's _GTK_FRAME_EXTENTS
    // under a compositing window manager).
    virtual std::optional<QRect> WindowRect(WId window) = 0;
    virtual bool IsMinimized(WId window) = 0;
    // The window's title as its program names it, empty when it has none.
    virtual QString WindowTitle(WId window) = 0;
    // The title that names a press at the point: that of the window WindowAt
    // gives there, else that of the fallback window.
    QString TitleAt(QPoint point, WId fallback) {
        const WId under = WindowAt(point, {});
        return WindowTitle(under ? under : fallback);
    }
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

    // Before a command hides our windows to copy the screen: where the
    // desktop asks the user once whether the program may copy the screen,
    // asks now, while the program's windows can say so, rather than in the
    // middle of the capture. Runs the event loop while it waits. Why the
    // screen cannot be copied, in the program's language; empty when the
    // copy can go ahead.
    virtual QString PrepareScreenCopy() { return {}; }

    // Copies the screen area of the image's size at topLeft into the image
    // (24 bits); what lies outside the screen is black. False when nothing
    // could be copied, and then why (when asked for) says why in the
    // program's language. A desktop that answers in its own time (the desktop
    // portal) waits with the event loop running, user input held back until
    // the copy is done.
    virtual bool CopyScreen(QPoint topLeft, CImage& image, QString* why = nullptr) = 0;

    // A key combination that calls pressed whenever it is pressed, whichever
    // program has the focus, in place of the one set before; an empty one
    // (QKeyCombination()) only takes that away. Why it cannot be had, in the
    // program's language (another program holds it, the keyboard has no
    // such key, the desktop grants none); empty when it works. Where it
    // fails, no combination of ours is held.
    virtual QString SetGlobalShortcut(QKeyCombination key, std::function<void()> pressed) {
        (void)pressed;
        if (key.key() == Qt::Key(0))
            return {};
        const QString why = Missing(Ability::GrabKeys);
        return why.isEmpty()
                   ? QCoreApplication::translate("Desktop",
                                                 "このデスクトップでは、ほかのプログラムの上で効く"
                                                 "ショートカットを使えません。")
                   : why;
    }

    // Watches every press of the primary button, in any program's window,
    // without grabbing or delaying it, and copies the watch's area of the
    // screen at once for each press inside it. nullptr, and why, when the
    // desktop cannot.
    virtual std::unique_ptr<PressWatch> WatchPresses(PressHandler handler, QString* why) {
        (void)handler;
        if (why) {
            *why = Missing(Ability::WatchPresses);
            if (why->isEmpty())
                *why = QCoreApplication::translate(
                    "Desktop", "このデスクトップは、ほかのプログラムでのクリックを"
                               "知らせません。");
        }
        return nullptr;
    }

    // Who hears of the desktop's waits and questions; none by default.
    void SetObserver(DesktopObserver* observer) { m_observer = observer; }
    DesktopObserver* Observer() const { return m_observer; }

private:
    DesktopObserver* m_observer = nullptr;
};

// The desktop layer in use: on a Wayland desktop the one that copies the
// screen through the compositor (or the desktop portal) and takes regions as
// targets, on an X display the X11 one, else the stand-in. PICTRA_DESKTOP
// chooses one for tests: null, x11, wayland, or portal (the Wayland layer
// copying through the portal only).
Desktop& TheDesktop();
