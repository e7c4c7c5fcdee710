#pragma once

#include "data/crect.h"
#include "data/pageeditsession.h"
#include "export/movierecording.h"

#include <QAbstractScrollArea>
#include <QSize>

#include <functional>
#include <optional>

class CAviRecorder;
class CImage;
class Desktop;
class GuideDocument;
class QPainter;
class QTimer;

// The picture of the selected page at its natural size, one screen pixel per
// image pixel, scrollable both ways. What it shows is decided at every paint:
// a picture the store does not hold is read in the background, and the pane
// says so (or that there was no memory for it) until it comes.
// It also makes the page of a capture and runs the recording of a movie.
class CPictraView : public QAbstractScrollArea, private MovieRecordingHost {
    Q_OBJECT
public:
    explicit CPictraView(GuideDocument* doc, QWidget* parent = nullptr);
    ~CPictraView() override;

    GuideDocument* GetDocument() const { return m_pDocument; }

    // At each new or opened document: a scroll range of 1000 by 1000.
    virtual void OnInitialUpdate();
    // At every document update: repaints the whole pane.
    virtual void OnUpdate();

    // Total size, page and line steps in pixels; an empty page or line size
    // takes the default, a tenth of the total and a tenth of the page.
    void SetScrollSizes(QSize total, QSize page = {}, QSize line = {});
    QSize GetTotalSize() const { return m_totalSize; }
    QSize GetPageSize() const { return m_pageSize; }
    QSize GetLineSize() const { return m_lineSize; }
    QPoint GetScrollPosition() const;

    // Copies the screen rectangle from the desktop into a new, selected page
    // described by the balloon's edit text, and marks the document modified.
    // When no picture can be made, adds no page and returns why; else returns
    // an empty text.
    QString CaptureScreenRect(CRect rect, const QString& editText, Desktop& desktop);

    // Copies the screen rectangle into page index's picture in its place,
    // the page keeping its number and description (undoable). Returns why
    // not, or an empty text.
    QString RecaptureScreenRect(int index, CRect rect, Desktop& desktop);

    // The edit mode: the pointer draws, selects, moves and resizes the marks
    // of the selected page with the tool chosen, and every change is an
    // undoable command of the document.
    void SetEditMode(bool on);
    bool EditMode() const { return m_editMode; }
    void SetTool(PageTool tool);
    PageTool Tool() const { return m_session.Tool(); }
    const PageEditSession& Session() const { return m_session; }
    // The selected mark removed (later markers renumber); false when none.
    bool DeleteSelectedItem();
    // The number the first marker of the page shows.
    bool SetMarkerStart(int start);
    // The colour and the width of the selected mark and of the next ones.
    void SetItemColor(const QColor& color);
    void SetItemWidth(int width);
    // Asks for the text of a text or balloon mark (the text it has); none
    // when cancelled. Tests answer instead of the dialog.
    using TextQuestion = std::function<std::optional<QString>(const QString& current)>;
    void SetTextQuestion(TextQuestion ask) { m_askText = std::move(ask); }

    // The movie recording run (MovieRecording): records every page into the
    // AVI file at path while a prompt waits for the user, the list following
    // the page being recorded (PageShown). False when the movie could not be
    // written; a cancelled or failed opening has no run and gives true.
    bool RecordMovie(QString path);
    // A tick of the recording timer (timer 1): records one page. The tick
    // that records the last page completes the movie file, before the prompt
    // is answered; the last page stays selected.
    void OnTimer(int nIDEvent);

    CAviRecorder* m_pRecorder = nullptr; // the run's recorder, null outside a run
    CImage* m_hRecordDC = nullptr;       // the recorder's surface during a run
    QTimer* m_recordTimer = nullptr;     // timer 1, made by the first run

signals:
    // A recording run has made page index the selected page.
    void PageShown(int index);
    // A recording run has ended: the selection may have moved.
    void RecordingFinished();
    // The edit mode went on or off.
    void EditModeChanged(bool on);

protected:
    // Draws the selected page's picture, scrolled, onto the pane.
    virtual void OnDraw(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateScrollBars();
    // The edit session follows the selected page and its picture.
    void SyncSession();
    // From the pane's pixels to the original's, and back.
    QPoint ToOriginal(QPoint panePos) const;
    QPoint FromOriginal(QPoint original) const;
    // Makes the session's edits the page's, as one undoable command.
    void CommitEdits(bool crop = false);
    // Asks the text of the mark at index and takes it (true), or not.
    bool AskItemText(int index);
    void PaintSelection(QPainter& painter);

    // What the recording run asks of the view.
    bool ChooseCompressor(MovieCompressor& choice) override;
    void ShowOpenError(const QString& text) override;
    void ShowPage(int index) override;
    void PageWritten(const CImage& page) override;

    // How long a paint waits for a picture the store does not hold, once.
    static constexpr int kFirstWaitMs = 40;

    GuideDocument* m_pDocument;
    const void* m_waitedFor = nullptr; // the picture waited for last
    bool m_missing = false;            // the last paint had no pixels to show
    QSize m_totalSize{0, 0};
    QSize m_pageSize{0, 0};
    QSize m_lineSize{0, 0};
    MovieRecording* m_pRecording = nullptr; // the run under way

    bool m_editMode = false;
    PageEditSession m_session;
    int m_sessionPage = -1;                 // the page the session edits
    const void* m_sessionPicture = nullptr; // and its picture then
    TextQuestion m_askText;
    bool m_asking = false; // a question about a mark's text is open
};
