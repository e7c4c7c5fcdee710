#pragma once

#include <QAbstractScrollArea>
#include <QSize>

class CPictraDoc;
class QPainter;

// The picture of the selected page at its natural size, one screen pixel per
// image pixel, scrollable both ways. What it shows is decided at every paint.
class CPictraView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CPictraView(CPictraDoc* doc, QWidget* parent = nullptr);
    ~CPictraView() override;

    CPictraDoc* GetDocument() const { return m_pDocument; }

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

protected:
    // Draws the selected page's picture, scrolled, onto the pane.
    virtual void OnDraw(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();

    CPictraDoc* m_pDocument;
    QSize m_totalSize{0, 0};
    QSize m_pageSize{0, 0};
    QSize m_lineSize{0, 0};
};
