#pragma once

#include "capture/balloonpaint.h"
#include "platform/desktop.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class CData;

// What step recording needs of the main window: whether a page may be added
// now, the live balloon as it stands, the target, and telling the views.
class RecordingHost {
public:
    virtual ~RecordingHost() = default;

    // False while a capture or another command is being made, a dialog of
    // the program is open or an export reads the guide.
    virtual bool MayAddPage() const = 0;
    // The balloon's edit text as the user sees it (the open edit box's text
    // while it is open), "\r\n" line breaks; its tail.
    virtual QString BalloonEditText() const = 0;
    virtual int BalloonTail() const = 0;
    // The balloon font as the balloon paints with it, and the scale of the
    // screen it is shown on.
    virtual QFont BalloonFont() const = 0;
    virtual BalloonScale BalloonScreenScale() const = 0;
    // The target's rectangle on screen now; nullopt for none.
    virtual std::optional<QRect> TargetRect() = 0;
    // A page has been added (the new, selected last page).
    virtual void PageAdded(int pagesRecorded) = 0;
};

// The balloon's tail for a page of recording: the balloon's tip on the press
// (picture coordinates) and the whole balloon inside the picture if any
// tail gives that, trying the live balloon's own tail first, then up-left,
// up-right, down-left, down-right; where none fits, the one that leaves most
// of it inside.
int TailForPress(QPoint press, QSize pictureSize, QSize textBox, int liveTail);

// The text of a recorded step: the balloon's edit text, or where that is
// empty, that the window of that title was clicked.
QString RecordedStepText(const QString& editText, const QString& windowTitle);

// Appends the page of a press: its picture with the balloon for text drawn
// into it, the tail's tip on the press point, and the description of text
// as a capture makes it. False, and nothing added, without a picture.
bool AppendRecordedPage(CData& data, ScreenPress& press, const QString& text, int liveTail,
                        const QFont& font, const BalloonScale& scale);

// Step recording: while it is on, every press of the primary button inside
// the target, on any window but the program's own, adds a page at once.
// The presses are watched through the desktop layer, which copies the
// target's area at each press; the live balloon is not moved.
class StepRecorder : public QObject {
    Q_OBJECT
public:
    StepRecorder(RecordingHost& host, Desktop& desktop, CData& data);
    ~StepRecorder() override;

    // Starts watching; why it cannot (no target, a desktop that does not
    // tell of presses), else an empty text.
    QString Start();
    // Ends the watch; the number of pages it added.
    int Stop();
    bool IsRecording() const { return bool(m_watch); }
    int PagesAdded() const { return m_pages; }

    // A press as the watch gives it: adds its page where it counts.
    void OnPress(ScreenPress& press);

    // How often the target's rectangle is read again while recording, so
    // that the copies follow a target that moves, and the watch told whether
    // the balloon's text is empty, so that the presses bring the titles the
    // steps' texts are then made from.
    static constexpr int kFollowMs = 250;

private:
    void FollowTarget();

    RecordingHost& m_host;
    Desktop& m_desktop;
    CData& m_data;
    std::unique_ptr<PressWatch> m_watch;
    QTimer m_follow;
    QRect m_area;
    int m_pages = 0;
};
