#include "views/cpictraview.h"

#include "capture/balloonpaint.h"
#include "capture/balloontext.h"
#include "capture/capturecommands.h"
#include "capture/pagerender.h"
#include "data/cdata.h"
#include "data/guidecommands.h"
#include "data/guidedocument.h"
#include "data/guideinuse.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "views/ccompressordlg.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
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
    if (m_editMode)
        SyncSession();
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
    if (m_editMode) {
        SyncSession();
        // A drag under way shows what its release makes of the page.
        if (m_session.Dragging() && m_session.CropDrag().isEmpty()) {
            const CImage preview = RenderPage(m_session.Edits());
            if (!preview.IsNull())
                image = preview;
        }
    }
    const QPoint pos = GetScrollPosition();
    // Only the part of the picture from the scroll position on is copied; the
    // rest of the pane keeps its background.
    const int width = image.GetWidth() - pos.x();
    const int height = image.GetHeight() - pos.y();
    if (width > 0 && height > 0)
        image.BitBlt(&painter, 0, 0, width, height, pos.x(), pos.y());
    if (m_editMode)
        PaintSelection(painter);
}

void CPictraView::PaintSelection(QPainter& painter) {
    painter.save();
    QPen pen(QColor(0, 120, 215), 1, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (const QRect crop = m_session.CropDrag(); !crop.isEmpty())
        painter.drawRect(QRect(FromOriginal(crop.topLeft()), crop.size()));
    const int selected = m_session.Selected();
    if (selected >= 0) {
        const PageItem& item = m_session.Edits().items[size_t(selected)];
        std::vector<QPoint> handles;
        if (item.IsLine()) {
            handles = {item.start, item.end};
        } else {
            const QRect box = item.Box();
            painter.drawRect(QRect(FromOriginal(box.topLeft()), box.size()));
            const int r = box.left() + box.width(), b = box.top() + box.height();
            handles = {box.topLeft(), {r, box.top()}, {box.left(), b}, {r, b}};
        }
        painter.setPen(QColor(0, 120, 215));
        painter.setBrush(Qt::white);
        for (const QPoint& h : handles)
            painter.drawRect(QRect(FromOriginal(h) - QPoint(3, 3), QSize(6, 6)));
    }
    painter.restore();
}

QPoint CPictraView::ToOriginal(QPoint panePos) const {
    return panePos + GetScrollPosition() + m_session.Edits().Shown().topLeft();
}

QPoint CPictraView::FromOriginal(QPoint original) const {
    return original - GetScrollPosition() - m_session.Edits().Shown().topLeft();
}

void CPictraView::SyncSession() {
    if (!theData.HasSelection()) {
        if (m_session.Active())
            m_session.End();
        m_sessionPage = -1;
        m_sessionPicture = nullptr;
        return;
    }
    const CDataList& page = theData.pages[size_t(theData.selectedIndex)];
    // A drag under way, or a mark waiting for its text while the question
    // is open (and the pane repaints), stays as it is.
    if ((m_session.Dragging() || m_asking) && m_sessionPage == theData.selectedIndex &&
        m_sessionPicture == page.image.Id())
        return;
    if (m_sessionPage != theData.selectedIndex)
        m_session.Select(-1);
    m_session.Begin(page.edits, page.image);
    m_sessionPage = theData.selectedIndex;
    m_sessionPicture = page.image.Id();
}

void CPictraView::SetEditMode(bool on) {
    if (on == m_editMode)
        return;
    m_editMode = on;
    if (on) {
        SyncSession();
        setFocus(Qt::OtherFocusReason);
    } else {
        m_session.End();
        m_sessionPage = -1;
        m_sessionPicture = nullptr;
    }
    viewport()->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    viewport()->update();
    emit EditModeChanged(on);
}

void CPictraView::SetTool(PageTool tool) {
    m_session.SetTool(tool);
    if (const auto kind = ToolItemKind(tool)) {
        PageItem item = MakePageItem(*kind, {}, {});
        const PageItem& last = m_session.Template();
        if (last.kind == *kind)
            item = last;
        if (*kind == PageItemKind::Text || *kind == PageItemKind::Balloon) {
            // In the balloon's font and colours.
            item.fontFamily = theData.fontFaceName;
            item.pointSize = theData.fontPointSize;
            item.fontWeight = theData.fontWeight;
            item.color = ColorFromRef(theData.fontColor);
            if (*kind == PageItemKind::Balloon) {
                item.fillColor = ColorFromRef(theData.balloonColor);
                item.lineColor = ColorFromRef(theData.lineColor);
                if (item.tail == 0)
                    item.tail = 1;
            }
        }
        m_session.SetTemplate(item);
    }
    viewport()->setCursor(tool == PageTool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
    viewport()->update();
}

void CPictraView::CommitEdits(bool crop) {
    if (!m_pDocument || !theData.HasSelection())
        return;
    const int index = theData.selectedIndex;
    const PageEdits& edits = m_session.Edits();
    StoredPicture picture;
    PageEditsPtr kept;
    if (edits.IsPlain()) {
        // Nothing left to edit: the page is its original again.
        picture = edits.original;
    } else {
        picture = StoredPicture(RenderPage(edits));
        if (picture.IsNull()) {
            PictraMessageBox(
                QCoreApplication::translate("CPictraView",
                                            "この画像を編集できません。元の画像を読み込めないか、"
                                            "メモリが足りません。"),
                QMessageBox::Ok, QMessageBox::Warning, this);
            SyncSession();
            return;
        }
        kept = std::make_shared<const PageEdits>(edits);
    }
    m_sessionPicture = picture.Id();
    if (crop)
        m_pDocument->Push(new CropPageCommand(theData, m_pDocument, index, picture, kept));
    else
        m_pDocument->Push(new EditItemsCommand(theData, m_pDocument, index, picture, kept));
    m_pDocument->SetModifiedFlag(true);
    SyncSession();
    viewport()->update();
}

bool CPictraView::AskItemText(int index) {
    const PageEdits& edits = m_session.Edits();
    if (index < 0 || index >= int(edits.items.size()))
        return false;
    PageItem item = edits.items[size_t(index)];
    const QString current = WidgetTextFromEdit(item.text);
    std::optional<QString> text;
    m_asking = true;
    const auto asked = qScopeGuard([this] { m_asking = false; });
    if (m_askText) {
        text = m_askText(current);
    } else {
        bool ok = false;
        const QString typed = QInputDialog::getMultiLineText(
            this, QStringLiteral("Pictra"),
            QCoreApplication::translate("CPictraView", "文字を入力してください:"), current, &ok);
        if (ok)
            text = typed;
    }
    if (!text || text->isEmpty())
        return false;
    item.text = EditTextFromWidget(*text);
    // The box takes the text's size.
    const QStringList lines = SplitBalloonLines(item.text);
    QSize size;
    if (item.kind == PageItemKind::Balloon) {
        size = MeasureBalloonText(lines, item.pointSize);
        size.rheight() += item.tail == 0 ? 0 : 40;
    } else {
        size = QSize(1, 1);
        const QFontMetrics metrics(QFont(item.fontFamily, item.pointSize));
        for (const QString& line : lines)
            size.setWidth(std::max(size.width(), metrics.horizontalAdvance(line) + 2));
        size.setHeight(int(lines.size()) * BalloonLinePitch(item.pointSize));
    }
    const QRect box = item.Box();
    item.start = box.topLeft();
    item.end = box.topLeft() + QPoint(size.width(), size.height());
    m_session.Select(index);
    return m_session.ReplaceSelected(item);
}

bool CPictraView::DeleteSelectedItem() {
    if (!m_editMode || !m_session.DeleteSelected())
        return false;
    CommitEdits();
    return true;
}

bool CPictraView::SetMarkerStart(int start) {
    if (!m_editMode || !m_session.SetMarkerStart(start))
        return false;
    CommitEdits();
    return true;
}

void CPictraView::SetItemColor(const QColor& color) {
    PageItem item = m_session.Template();
    item.color = color;
    m_session.SetTemplate(item);
    if (m_editMode && m_session.Selected() >= 0) {
        PageItem selected = m_session.Edits().items[size_t(m_session.Selected())];
        // A highlight stays as translucent as it was.
        const int alpha = selected.kind == PageItemKind::Highlight && selected.color.isValid()
                              ? selected.color.alpha()
                              : 255;
        selected.color = color;
        selected.color.setAlpha(alpha);
        if (m_session.ReplaceSelected(selected))
            CommitEdits();
    }
}

void CPictraView::SetItemWidth(int width) {
    PageItem item = m_session.Template();
    item.width = width;
    m_session.SetTemplate(item);
    if (m_editMode && m_session.Selected() >= 0) {
        PageItem selected = m_session.Edits().items[size_t(m_session.Selected())];
        selected.width = width;
        if (m_session.ReplaceSelected(selected))
            CommitEdits();
    }
}

void CPictraView::mousePressEvent(QMouseEvent* event) {
    if (!m_editMode || IsGuideInUse() || !theData.HasSelection()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    SyncSession();
    if (event->button() == Qt::LeftButton)
        m_session.Press(ToOriginal(event->position().toPoint()));
    else if (event->button() == Qt::RightButton)
        m_session.Cancel(); // a right press gives up the drag
    viewport()->update();
    event->accept();
}

void CPictraView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_editMode || !m_session.Dragging()) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    m_session.Move(ToOriginal(event->position().toPoint()));
    viewport()->update();
    event->accept();
}

void CPictraView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_editMode || event->button() != Qt::LeftButton || !m_session.Dragging()) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const bool cropping = !m_session.CropDrag().isEmpty() || m_session.Tool() == PageTool::Crop;
    const bool changed = m_session.Release(ToOriginal(event->position().toPoint()));
    event->accept();
    if (!changed) {
        viewport()->update();
        return;
    }
    if (const int waiting = m_session.WaitingForText(); waiting >= 0) {
        m_session.TextGiven();
        if (!AskItemText(waiting)) {
            // No text: no mark.
            m_session.Select(-1);
            m_sessionPicture = nullptr;
            SyncSession();
            viewport()->update();
            return;
        }
    }
    CommitEdits(cropping);
}

void CPictraView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_editMode || m_session.Tool() != PageTool::Select) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    const int index = ItemAt(m_session.Edits().items, ToOriginal(event->position().toPoint()), 4);
    if (index < 0)
        return;
    const PageItemKind kind = m_session.Edits().items[size_t(index)].kind;
    if ((kind == PageItemKind::Text || kind == PageItemKind::Balloon) && AskItemText(index))
        CommitEdits();
}

void CPictraView::keyPressEvent(QKeyEvent* event) {
    if (!m_editMode) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPoint delta;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        DeleteSelectedItem();
        return;
    case Qt::Key_Escape:
        if (m_session.Dragging())
            m_session.Cancel();
        else
            m_session.Select(-1);
        viewport()->update();
        return;
    case Qt::Key_Left:
        delta = QPoint(-step, 0);
        break;
    case Qt::Key_Right:
        delta = QPoint(step, 0);
        break;
    case Qt::Key_Up:
        delta = QPoint(0, -step);
        break;
    case Qt::Key_Down:
        delta = QPoint(0, step);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The arrows move the selected mark; without one they scroll.
    if (m_session.MoveSelected(delta))
        CommitEdits();
    else
        QAbstractScrollArea::keyPressEvent(event);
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
    const int selected = theData.selectedIndex;
    const QString problem = AppendCapturePage(theData, editText, rect, desktop);
    if (!problem.isEmpty())
        return problem;
    viewport()->update();
    if (m_pDocument) {
        // The capture is made; the command keeps it for undo.
        m_pDocument->Push(new CapturePageCommand(theData, m_pDocument, selected));
        m_pDocument->SetModifiedFlag(true);
    }
    return {};
}

QString CPictraView::RecaptureScreenRect(int index, CRect rect, Desktop& desktop) {
    if (index < 0 || index >= theData.PageCount())
        return {};
    CImage image;
    if (QString problem = CaptureTargetPicture(rect, desktop, image); !problem.isEmpty())
        return problem;
    StoredPicture picture(std::move(image));
    if (m_pDocument) {
        m_pDocument->Push(new RecapturePageCommand(theData, m_pDocument, index, picture));
        m_pDocument->SetModifiedFlag(true);
    } else {
        theData.pages[size_t(index)].image = picture;
        theData.pages[size_t(index)].edits.reset();
    }
    viewport()->update();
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
