#pragma once

#include "data/crect.h"

#include <QString>
#include <QWindow>

#include <cstdint>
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
    // The image view's capture of a screen rectangle into a new page; why no
    // page could be made, or an empty text.
    virtual QString CaptureScreenRect(const CRect& rect) = 0;
    // Refreshes every view of the document.
    virtual void UpdateAllViews() = 0;
    virtual void ShowMessage(const QString& text) = 0;
    // Names the capture target in the main window's status bar.
    virtual void ShowStatus(const QString& text) = 0;
    // Waits while the screen repaints.
    virtual void Pause(int ms) = 0;

    virtual CTargetWnd* TargetWnd() const = 0;
    virtual WId TargetHandle() const = 0;
    virtual void SetTarget(CTargetWnd* window, WId handle) = 0;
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

// Command 32777: takes the foreground window as the capture target and lets
// the user give it a size, then says in the status bar which window it took.
void PickForegroundWindow(CaptureHost& host, Desktop& desktop, CData& data);

// Command 32771: copies the target's screen rectangle, balloon included, into
// a new page; where no picture can be made, says why and adds none.
void CaptureTarget(CaptureHost& host, Desktop& desktop, CData& data);

// The page description of a balloon edit text: every "\r\n" becomes "<br />".
QString DescriptionFromEditText(const QString& editText);

// Appends the page of a capture of rect: the next capture number, the
// description of the edit text and the screen copy; the new page is selected.
// When the picture cannot be made (a size no picture can have, no memory, no
// screen copy) nothing changes and the text says why; else it is empty.
QString AppendCapturePage(CData& data, const QString& editText, const CRect& rect,
                          Desktop& desktop);
