#include "views/cpictraview.h"

#include "capture/capturecommands.h"
#include "data/cdata.h"
#include "data/guidedocument.h"
#include "data/guideinuse.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "views/ccompressordlg.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {
constexpr int kRecordTimer = 1;
} // namespace

CPictraView::CPictraView(GuideDocument* doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_pDocument(doc) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Where the picture does not reach, the pane shows the window colour.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    if (m_pDocument) {
        connect(m_pDocument, &GuideDocument::UpdateRequested, this, &CPictraView::OnUpdate);
        connect(m_pDocument, &GuideDocument::InitialUpdateRequested, this,
                &CPictraView::OnInitialUpdate);
        connect(&m_pDocument->Loader(), &PictureLoader::PicturesRead, this, [this] {
            if (m_missing)
                viewport()->update();
        });
    }
}

CPictraView::~CPictraView() = default;

void CPictraView::OnInitialUpdate() {
    viewport()->update();
    SetScrollSizes(QSize(1000, 1000));
}

void CPictraView::OnUpdate() {
    viewport()->update();
}

void CPictraView::SetScrollSizes(QSize total, QSize page, QSize line) {
    if (!page.isValid() || page.isNull())
        page = QSize(total.width() / 10, total.height() / 10);
    if (!line.isValid() || line.isNull())
        line = QSize(page.width() / 10, page.height() / 10);
    if (total == m_totalSize && page == m_pageSize && line == m_lineSize)
        return;
    m_totalSize = total;
    m_pageSize = page;
    m_lineSize = line;
    UpdateScrollBars();
}

QPoint CPictraView::GetScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CPictraView::UpdateScrollBars() {
    const QSize pane = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, std::max(0, m_totalSize.width() - pane.width()));
    h->setPageStep(m_pageSize.width());
    h->setSingleStep(m_lineSize.width());
    v->setRange(0, std::max(0, m_totalSize.height() - pane.height()));
    v->setPageStep(m_pageSize.height());
    v->setSingleStep(m_lineSize.height());
}

void CPictraView::OnDraw(QPainter& painter) {
    m_missing = false;
    if (!m_pDocument || !theData.HasSelection())
        return;
    const StoredPicture& picture = theData.pages[size_t(theData.selectedIndex)].image;
    if (picture.IsNull())
        return;
    // Pixels the store does not hold are read by the loader; a picture that
    // comes quickly is waited for once, so that the pane does not flicker.
    CImage image = picture.HeldPixels();
    if (image.IsNull()) {
        m_pDocument->Loader().Fetch(picture);
        if (picture.Id() != m_waitedFor) {
            m_waitedFor = picture.Id();
            image = picture.WaitForPixels(std::chrono::milliseconds(kFirstWaitMs));
        }
    }
    SetScrollSizes(picture.Size());
    if (image.IsNull()) {
        // Shown when the loader has it (PicturesRead); until then, why not.
        m_missing = true;
        const QString text =
            picture.State() == PictureState::NoMemory
                ? QCoreApplication::translate("CPictraView",
                                              "メモリが足りないため、この画像を表示できません。")
                : QCoreApplication::translate("CPictraView", "画像を読み込んでいます...");
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        return;
    }
    const QPoint pos = GetScrollPosition();
    // Only the part of the picture from the scroll position on is copied; the
    // rest of the pane keeps its background.
    const int width = image.GetWidth() - pos.x();
    const int height = image.GetHeight() - pos.y();
    if (width > 0 && height > 0)
        image.BitBlt(&painter, 0, 0, width, height, pos.x(), pos.y());
}

void CPictraView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    OnDraw(painter);
}

void CPictraView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CPictraView::scrollContentsBy(int, int) {
    viewport()->update();
}

QString CPictraView::CaptureScreenRect(CRect rect, const QString& editText, Desktop& desktop) {
    const QString problem = AppendCapturePage(theData, editText, rect, desktop);
    if (!problem.isEmpty())
        return problem;
    viewport()->update();
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(true);
    return {};
}

// The timer of interval 0 steps through the pages while the modal prompt
// waits, because the prompt's event loop keeps delivering the timer's ticks.
bool CPictraView::RecordMovie(QString path) {
    // The prompt's event loop must not let the pages change.
    std::optional<GuideInUse> inUse;
    inUse.emplace();
    MovieRecording run(theData, *this);
    if (!run.Open(path))
        return true; // cancelled, or the failure has been shown: nothing to record
    m_pRecording = &run;
    m_pRecorder = &run.Recorder();
    m_hRecordDC = run.Surface();

    run.Start();
    if (!m_recordTimer) {
        m_recordTimer = new QTimer(this);
        m_recordTimer->setObjectName(QStringLiteral("recordTimer"));
        connect(m_recordTimer, &QTimer::timeout, this, [this] { OnTimer(kRecordTimer); });
    }
    m_recordTimer->start(0);
    PictraMessageBox(QCoreApplication::translate(
                         "CPictraView", "録画を途中でやめるか、録画が終了したら[OK]してください"),
                     QMessageBox::Ok, QMessageBox::Information, this);
    m_recordTimer->stop();

    const bool written = run.Close();
    m_pRecording = nullptr;
    m_pRecorder = nullptr;
    m_hRecordDC = nullptr;
    viewport()->update();
    inUse.reset(); // the commands that follow the guide are enabled again now
    emit RecordingFinished();
    return written;
}

void CPictraView::OnTimer(int nIDEvent) {
    if (nIDEvent != kRecordTimer || !m_pRecording)
        return;
    if (!m_pRecording->Tick()) {
        m_recordTimer->stop(); // the movie is complete; the prompt may stay up
        m_hRecordDC = nullptr;
    }
    viewport()->update();
}

bool CPictraView::ChooseCompressor(MovieCompressor& choice) {
    return ::ChooseCompressor(this, choice);
}

void CPictraView::ShowOpenError(const QString& text) {
    PictraMessageBox(text, QMessageBox::Ok, QMessageBox::Warning, this,
                     QCoreApplication::translate("CPictraView", "エラー"));
}

void CPictraView::ShowPage(int index) {
    emit PageShown(index);
}

void CPictraView::PageWritten(const CImage& page) {
    SetScrollSizes(QSize(page.GetWidth(), page.GetHeight()));
}
