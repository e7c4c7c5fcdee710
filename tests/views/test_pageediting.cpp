// The edit mode of the image view driven by real mouse and key events: each
// tool creates its mark, the select tool moves, resizes and deletes, and the
// page's picture is checked by its pixels; crop, text, undo and a drop of
// picture files on the list.
#include "capture/pagerender.h"
#include "data/cdata.h"
#include "data/guidedocument.h"
#include "guidefixture.h"
#include "views/cnameview.h"
#include "views/cpictraview.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {
QImage PagePicture(int index = 0) {
    return theData.pages[size_t(index)].image.Pixels().image().convertToFormat(
        QImage::Format_RGB32);
}
} // namespace

class TestPageEditing : public QObject {
    Q_OBJECT
    std::unique_ptr<GuideDocument> m_doc;
    std::unique_ptr<QSplitter> m_window;
    CNameView* m_list = nullptr;
    CPictraView* m_view = nullptr;
    QImage m_original;

    QWidget* pane() const { return m_view->viewport(); }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(pane(), Qt::LeftButton, {}, from);
        QTest::mouseMove(pane(), (from + to) / 2);
        QTest::mouseMove(pane(), to);
        QTest::mouseRelease(pane(), Qt::LeftButton, {}, to);
    }
    void click(QPoint at) {
        QTest::mousePress(pane(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(pane(), Qt::LeftButton, {}, at);
    }
    const PageEdits& edits() const { return *theData.pages[0].edits; }

private slots:
    void init() {
        theData = CData();
        AddPage(theData, Checkerboard(200, 150), 0, QStringLiteral("page"));
        theData.nextCaptureNumber = 1;
        theData.selectedIndex = 0;
        m_original = PagePicture();
        m_doc = std::make_unique<GuideDocument>();
        m_window = std::make_unique<QSplitter>(Qt::Vertical);
        m_list = new CNameView(m_doc.get(), m_window.get());
        m_view = new CPictraView(m_doc.get(), m_window.get());
        m_window->resize(400, 500);
        m_window->setSizes({100, 400});
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_doc->InitialUpdateAllViews();
        m_view->SetEditMode(true);
    }
    void cleanup() {
        m_window.reset();
        m_doc.reset();
        theData = CData();
    }

    // A drag with each box and line tool makes its mark, painted in the page.
    void toolsDrawTheirMarks_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("kind");
        QTest::newRow("redaction") << int(PageTool::Redaction) << int(PageItemKind::Redaction);
        QTest::newRow("pixelate") << int(PageTool::Pixelate) << int(PageItemKind::Pixelate);
        QTest::newRow("highlight") << int(PageTool::Highlight) << int(PageItemKind::Highlight);
        QTest::newRow("frame") << int(PageTool::Frame) << int(PageItemKind::Frame);
        QTest::newRow("arrow") << int(PageTool::Arrow) << int(PageItemKind::Arrow);
        QTest::newRow("line") << int(PageTool::Line) << int(PageItemKind::Line);
    }
    void toolsDrawTheirMarks() {
        QFETCH(int, tool);
        QFETCH(int, kind);
        m_view->SetTool(PageTool(tool));
        drag({20, 30}, {120, 90});
        QVERIFY(theData.pages[0].edits);
        QCOMPARE(edits().items.size(), size_t(1));
        const PageItem& item = edits().items[0];
        QCOMPARE(int(item.kind), kind);
        QCOMPARE(item.start, QPoint(20, 30));
        QCOMPARE(item.end, QPoint(120, 90));
        // The page's picture is the original with the mark painted in.
        QCOMPARE(PagePicture(), RenderPage(edits()).image().convertToFormat(QImage::Format_RGB32));
        QVERIFY(PagePicture() != m_original);
        QCOMPARE(PagePicture().pixel(5, 5), m_original.pixel(5, 5));
        if (PageItemKind(kind) == PageItemKind::Redaction) {
            // Not one pixel of the original is left under the box.
            for (int y = 30; y < 90; ++y)
                for (int x = 20; x < 120; ++x)
                    QCOMPARE(PagePicture().pixel(x, y), qRgb(0, 0, 0) | 0xFF000000);
        }
        if (PageItemKind(kind) == PageItemKind::Pixelate) {
            for (int y = 30; y < 90; ++y)
                for (int x = 20; x < 120; ++x)
                    QVERIFY(PagePicture().pixel(x, y) != m_original.pixel(x, y));
        }
        QVERIFY(m_doc->IsModified());
        // Taken back, the page is as captured.
        m_doc->UndoStack().undo();
        QCOMPARE(PagePicture(), m_original);
        QVERIFY(!theData.pages[0].edits);
    }

    void selectMoveResizeDelete() {
        m_view->SetTool(PageTool::Redaction);
        drag({20, 20}, {60, 50});
        m_view->SetTool(PageTool::Select);
        // Moved by its inside.
        drag({40, 35}, {70, 75});
        QCOMPARE(edits().items[0].Box(), QRect(50, 60, 40, 30));
        QCOMPARE(PagePicture().pixel(30, 30), m_original.pixel(30, 30));
        QCOMPARE(PagePicture().pixel(60, 70), 0xFF000000u);
        // Resized by its bottom-right handle.
        drag({90, 90}, {130, 110});
        QCOMPARE(edits().items[0].Box(), QRect(50, 60, 80, 50));
        QCOMPARE(PagePicture().pixel(120, 105), 0xFF000000u);
        // Deleted with the Delete key: the page is its original again.
        QCOMPARE(m_view->Session().Selected(), 0);
        QTest::keyClick(m_view, Qt::Key_Delete);
        QVERIFY(!theData.pages[0].edits);
        QCOMPARE(PagePicture(), m_original);
        // Every step undoes in turn.
        m_doc->UndoStack().undo();
        QCOMPARE(edits().items[0].Box(), QRect(50, 60, 80, 50));
        m_doc->UndoStack().undo();
        QCOMPARE(edits().items[0].Box(), QRect(50, 60, 40, 30));
        m_doc->UndoStack().undo();
        QCOMPARE(edits().items[0].Box(), QRect(20, 20, 40, 30));
        m_doc->UndoStack().undo();
        QCOMPARE(PagePicture(), m_original);
    }

    void markersNumberAndRenumber() {
        m_view->SetTool(PageTool::Marker);
        click({30, 30});
        click({80, 30});
        click({130, 30});
        QCOMPARE(edits().items.size(), size_t(3));
        QCOMPARE(edits().MarkerNumber(0), 1);
        QCOMPARE(edits().MarkerNumber(2), 3);
        const QImage three = PagePicture();
        // The first deleted: the later ones show 1 and 2.
        m_view->SetTool(PageTool::Select);
        click({30, 30});
        QTest::keyClick(m_view, Qt::Key_Delete);
        QCOMPARE(edits().items.size(), size_t(2));
        PageEdits expected;
        expected.original = edits().original;
        expected.items = {edits().items[0], edits().items[1]};
        QCOMPARE(expected.MarkerNumber(1), 2);
        const QImage after = PagePicture();
        QCOMPARE(after, RenderPage(expected).image().convertToFormat(QImage::Format_RGB32));
        // The marker at 80 showed "2" and shows "1" now: its pixels differ.
        QVERIFY(after.copy(66, 16, 28, 28) != three.copy(66, 16, 28, 28));
        QCOMPARE(after.pixel(30, 30), m_original.pixel(30, 30));
        // A start number of the user's.
        QVERIFY(m_view->SetMarkerStart(5));
        QCOMPARE(edits().MarkerNumber(1), 6);
    }

    void textAndBalloonAskTheirText() {
        QStringList asked;
        m_view->SetTextQuestion([&](const QString& current) -> std::optional<QString> {
            asked << current;
            // The pane repaints while the question is open.
            m_view->viewport()->repaint();
            return QStringLiteral("Hello\nworld");
        });
        m_view->SetTool(PageTool::Balloon);
        click({20, 20});
        QCOMPARE(edits().items.size(), size_t(1));
        QCOMPARE(edits().items[0].kind, PageItemKind::Balloon);
        QCOMPARE(edits().items[0].text, QStringLiteral("Hello\r\nworld"));
        QCOMPARE(edits().items[0].fillColor.rgb(),
                 QColor(0xFF, 0xFA, 0xE6).rgb()); // the balloon's own colour
        QVERIFY(PagePicture() != m_original);
        // Double-clicked with the select tool, its text is asked again.
        m_view->SetTool(PageTool::Select);
        m_view->SetTextQuestion([&](const QString& current) -> std::optional<QString> {
            asked << current;
            return QStringLiteral("Changed");
        });
        const QPoint inside = edits().items[0].Box().center();
        QTest::mouseDClick(pane(), Qt::LeftButton, {}, inside);
        QCOMPARE(asked.last(), QStringLiteral("Hello\nworld"));
        QCOMPARE(edits().items[0].text, QStringLiteral("Changed"));
        // A text mark given no text is not made.
        m_view->SetTool(PageTool::Text);
        m_view->SetTextQuestion([](const QString&) { return std::optional<QString>(); });
        click({100, 100});
        QCOMPARE(edits().items.size(), size_t(1));
    }

    void cropCutsThePage() {
        m_view->SetTool(PageTool::Crop);
        drag({10, 20}, {110, 80});
        QCOMPARE(theData.pages[0].image.Size(), QSize(100, 60));
        QCOMPARE(PagePicture(), m_original.copy(10, 20, 100, 60));
        // Marks drawn afterwards land where the pointer is on the cropped page.
        m_view->SetTool(PageTool::Redaction);
        drag({5, 5}, {15, 15});
        QCOMPARE(edits().items[0].Box(), QRect(15, 25, 10, 10));
        QCOMPARE(PagePicture().pixel(10, 10), 0xFF000000u);
        m_doc->UndoStack().undo();
        m_doc->UndoStack().undo();
        QCOMPARE(PagePicture(), m_original);
    }

    void escapeGivesUpADrag() {
        m_view->SetTool(PageTool::Frame);
        QTest::mousePress(pane(), Qt::LeftButton, {}, {10, 10});
        QTest::mouseMove(pane(), {50, 50});
        QTest::keyClick(m_view, Qt::Key_Escape);
        QTest::mouseRelease(pane(), Qt::LeftButton, {}, {50, 50});
        QVERIFY(!theData.pages[0].edits);
        QCOMPARE(m_doc->UndoStack().count(), 0);
    }

    void picturesDroppedOnTheListBecomePages() {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("a.png"));
        const QString jpg = dir.filePath(QStringLiteral("b.jpg"));
        const QString bmp = dir.filePath(QStringLiteral("c.bmp"));
        QVERIFY(SolidPicture(10, 10, Qt::red).Save(png));
        QVERIFY(SolidPicture(12, 12, Qt::green).Save(jpg));
        QVERIFY(SolidPicture(14, 14, Qt::blue).Save(bmp));
        QSignalSpy dropped(m_list, &CNameView::PicturesDropped);
        auto* data = new QMimeData;
        data->setUrls(
            {QUrl::fromLocalFile(png), QUrl::fromLocalFile(jpg), QUrl::fromLocalFile(bmp)});
        const QPoint at = m_list->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(m_list->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(m_list->viewport(), &drop);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.at(0).at(0).toStringList(), QStringList({png, jpg, bmp}));
        // A guide dropped is not a picture: the list leaves it to the window.
        auto* other = new QMimeData;
        other->setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("g.pictra")))});
        QDragEnterEvent refuse(at, Qt::CopyAction, other, Qt::LeftButton, {});
        QApplication::sendEvent(m_list->viewport(), &refuse);
        QVERIFY(!refuse.isAccepted());
        delete data;
        delete other;
    }
};

QTEST_MAIN(TestPageEditing)
#include "test_pageediting.moc"
