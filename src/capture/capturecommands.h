#pragma once

#include "data/crect.h"
#include "platform/cimage.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CData;
class CTargetWnd;
class Desktop;

// What the target and capture commands need of the main window: its windows,
// the balloon, the size dialog, the views, the message box, and the target it
// holds.
class CaptureHost {
public:
    virtual ~CaptureHost() = default;

    virtual void ShowMainFrame(bool show) = 0;
    virtual void ShowBalloon(bool show) = 0;
    // The ids of all of the program's own top-level windows.
    virtual std::vector<WId> OwnWindows() const = 0;
    // Runs the size dialog on width and height; true for OK, which leaves the
    // entered size in them.
    virtual bool RunSizeDialog(int32_t& width, int32_t& height) = 0;
    // Ends the balloon's editing (its edit box text becomes its edit text and
    // the box closes, the tail tip staying put when the box was open), lays it
    // out for that text and paints it at once.
    virtual void CloseBalloonEditing() = 0;
    // The image view's capture of a screen rectangle, copied from the
    // desktop, into a new page; why no page could be made, or an empty text.
    virtual QString CaptureScreenRect(const CRect& rect, Desktop& desktop) = 0;
    // Shows the frozen picture of the screen (its top-left corner at origin)
    // over the whole screen and lets the user drag a rectangle on it, or
    // click a window where windowAt tells the window rectangle under a
    // point. The rectangle chosen, in screen coordinates; nullopt when the
    // user gave up.
    using WindowRectAt = std::function<std::optional<QRect>(QPoint)>;
    virtual std::optional<QRect> ChooseRegion(const QImage& frozen, QPoint origin,
                                              const WindowRectAt& windowAt) = 0;
    // Refreshes every view of the document.
    virtual void UpdateAllViews() = 0;
    virtual void ShowMessage(const QString& text) = 0;
    // Names the capture target in the main window's status bar.
    virtual void ShowStatus(const QString& text) = 0;
    // Waits while the screen repaints.
    virtual void Pause(int ms) = 0;

    virtual CTargetWnd* TargetWnd() const = 0;
    virtual WId TargetHandle() const = 0;
    // Makes the window the target (a region no more).
    virtual void SetTarget(CTargetWnd* window, WId handle) = 0;
    // The target is a region of the screen, targetRect, rather than a
    // window: where the desktop tells no windows (Wayland).
    virtual bool TargetIsRegion() const = 0;
    // Makes the region in targetRect the target (no window).
    virtual void SetTargetRegion() = 0;
};

// How long the capture waits, with the main window hidden, for the windows
// under it to repaint.
constexpr int kCapturePauseMs = 300;
// How long it waits, after that, for a target that the window manager had left
// inactive and that it had to activate, to repaint as the active window.
constexpr int kActivatedRepaintMs = 250;

// The message of a capture without a usable target.
QString NoTargetMessage();
// The message of both commands where no X11 desktop is at hand.
QString NoDesktopMessage();

// What the status bar says after a pick: the target's title and size, or that
// it is minimized, or that there is none (title empty for a window without one).
QString TargetStatus(WId target, const QString& title, bool minimized, const CRect& rect);
// The same for a region of the screen as the target.
QString TargetRegionStatus(const CRect& rect);

// Command 32777: takes the foreground window as the capture target and lets
// the user give it a size, then says in the status bar which window it took.
// Where the desktop tells no windows (Wayland) the target is a region
// instead, chosen on a frozen picture of the screen (PickTargetRegion).
void PickForegroundWindow(CaptureHost& host, Desktop& desktop, CData& data);

// Command 32777 where the target is a region: with our windows hidden, the
// screen is copied and shown frozen for the user to drag a rectangle on (or
// to click a window, where the desktop tells window rectangles); the size
// dialog then gives the region its size from its top-left corner. Escape
// leaves the target as it was.
void PickTargetRegion(CaptureHost& host, Desktop& desktop, CData& data);

// The target given as a screen area without asking (`pictra --target`):
// where the desktop tells windows, the window at the area's top-left corner,
// given the area's size as OK in the size dialog would; elsewhere the area
// itself, as a region. Where no target can be set, says why and leaves the
// target as it was.
void TargetArea(CaptureHost& host, Desktop& desktop, CData& data, const QRect& area);

// Command 32771: copies the target's screen rectangle, balloon included, into
// a new page; where no picture can be made, says why and adds none.
void CaptureTarget(CaptureHost& host, Desktop& desktop, CData& data);

// The page description of a balloon edit text: every "\r\n" becomes "<br />".
QString DescriptionFromEditText(const QString& editText);

// The screen copy of rect into image; when it cannot be made (a size no
// picture can have, no memory, no screen copy) the text says why, else it is
// empty.
QString CaptureTargetPicture(const CRect& rect, Desktop& desktop, CImage& image);

// Appends the page of a capture of rect: the next capture number, the
// description of the edit text and the screen copy; the new page is selected.
// When the picture cannot be made (a size no picture can have, no memory, no
// screen copy) nothing changes and the text says why; else it is empty.
QString AppendCapturePage(CData& data, const QString& editText, const CRect& rect,
                          Desktop& desktop);
