#include "views/cpictraview.h"

#include "data/cdata.h"
#include "data/cpictradoc.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

CPictraView::CPictraView(CPictraDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_pDocument(doc) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Where the picture does not reach, the pane shows the window colour.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    if (m_pDocument) {
        connect(m_pDocument, &CPictraDoc::UpdateRequested, this, &CPictraView::OnUpdate);
        connect(m_pDocument, &CPictraDoc::InitialUpdateRequested, this,
                &CPictraView::OnInitialUpdate);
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
    if (!m_pDocument || !theData.HasSelection())
        return;
    const CImage& image = theData.pages[size_t(theData.selectedIndex)].image;
    if (image.IsNull())
        return;
    SetScrollSizes(QSize(image.GetWidth(), image.GetHeight()));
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
