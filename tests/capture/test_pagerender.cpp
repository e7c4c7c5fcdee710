// Marks made flat onto a page's picture, checked by their pixels.
#include "capture/pagerender.h"
#include "guidefixture.h"

#include <QtTest>

namespace {
PageEdits EditsOf(std::vector<PageItem> items) {
    PageEdits edits;
    edits.items = std::move(items);
    return edits;
}

int CountColor(const QImage& image, const QRect& area, QColor color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}
} // namespace

class TestPageRender : public QObject {
    Q_OBJECT
private slots:
    void redactionHidesEveryPixel_data() {
        QTest::addColumn<QColor>("color");
        QTest::newRow("black") << QColor(Qt::black);
        // A colour with alpha from a file is painted opaque all the same.
        QTest::newRow("translucent asked") << QColor(0, 0, 255, 40);
    }
    void redactionHidesEveryPixel() {
        QFETCH(QColor, color);
        const CImage original = Checkerboard(60, 40);
        PageItem box = MakePageItem(PageItemKind::Redaction, {30, 25}, {10, 5});
        box.color = color;
        const CImage page = RenderPage(original, EditsOf({box}));
        const QRect area(10, 5, 20, 20);
        QColor solid = color;
        solid.setAlpha(255);
        QCOMPARE(CountColor(page.image(), area, solid), area.width() * area.height());
        // Outside it the picture is untouched.
        QCOMPARE(page.image().pixelColor(9, 5), original.image().pixelColor(9, 5));
        QCOMPARE(page.image().pixelColor(30, 25), original.image().pixelColor(30, 25));
    }

    void pixelateChangesEveryPixelOfItsArea() {
        const CImage original = Checkerboard(64, 48);
        const PageItem item = MakePageItem(PageItemKind::Pixelate, {8, 8}, {40, 32});
        const CImage page = RenderPage(original, EditsOf({item}));
        const QRect area = item.Box();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                QVERIFY2(page.image().pixelColor(x, y) != original.image().pixelColor(x, y),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        QCOMPARE(page.image().pixelColor(7, 8), original.image().pixelColor(7, 8));
        // Blocks are uniform.
        QCOMPARE(page.image().pixelColor(8, 8), page.image().pixelColor(17, 17));
    }

    void highlightAndFrameKeepWhatIsUnder() {
        const CImage original = SolidPicture(50, 50, QColor(0, 0, 200));
        PageItem light = MakePageItem(PageItemKind::Highlight, {0, 0}, {20, 20});
        PageItem frame = MakePageItem(PageItemKind::Frame, {25, 25}, {45, 45});
        frame.width = 2;
        const CImage page = RenderPage(original, EditsOf({light, frame}));
        const QColor lit = page.image().pixelColor(10, 10);
        QVERIFY(lit != QColor(0, 0, 200));
        QVERIFY(lit.blue() > 0); // translucent: the blue still shows
        QCOMPARE(page.image().pixelColor(25, 35), QColor(220, 30, 30));
        QCOMPARE(page.image().pixelColor(26, 35), QColor(220, 30, 30));
        QCOMPARE(page.image().pixelColor(35, 35), QColor(0, 0, 200)); // inside the frame
    }

    void arrowAndLineAreDrawnWithTheirWidth() {
        const CImage original = SolidPicture(80, 40, Qt::white);
        PageItem line = MakePageItem(PageItemKind::Line, {5, 10}, {70, 10});
        line.width = 5;
        PageItem arrow = MakePageItem(PageItemKind::Arrow, {5, 30}, {70, 30});
        arrow.width = 1;
        const CImage page = RenderPage(original, EditsOf({line, arrow}));
        QCOMPARE(page.image().pixelColor(40, 9), QColor(220, 30, 30));
        QCOMPARE(page.image().pixelColor(40, 11), QColor(220, 30, 30));
        QCOMPARE(page.image().pixelColor(40, 15), QColor(Qt::white));
        // The head is wider than the shaft.
        QCOMPARE(page.image().pixelColor(40, 27), QColor(Qt::white));
        QCOMPARE(page.image().pixelColor(63, 28), QColor(220, 30, 30));
    }

    void markersCountUpAndRenumber() {
        PageEdits edits;
        edits.markerStart = 1;
        edits.items = {MakePageItem(PageItemKind::Marker, {0, 0}, {30, 30}),
                       MakePageItem(PageItemKind::Frame, {0, 0}, {5, 5}),
                       MakePageItem(PageItemKind::Marker, {40, 0}, {70, 30}),
                       MakePageItem(PageItemKind::Marker, {80, 0}, {110, 30})};
        QCOMPARE(edits.MarkerNumber(0), 1);
        QCOMPARE(edits.MarkerNumber(2), 2);
        QCOMPARE(edits.MarkerNumber(3), 3);
        // The picture of marker "2" in the place of the third, once the first is gone.
        const CImage white = SolidPicture(120, 30, Qt::white);
        PageEdits two;
        two.markerStart = 2;
        two.items = {edits.items[3]};
        const CImage expected = RenderPage(white, two);
        edits.items.erase(edits.items.begin());
        QCOMPARE(edits.MarkerNumber(2), 2);
        const CImage page = RenderPage(white, edits);
        QCOMPARE(page.image().copy(80, 0, 31, 30), expected.image().copy(80, 0, 31, 30));
        // A start number the user set.
        edits.markerStart = 7;
        QCOMPARE(edits.MarkerNumber(2), 8);
        QVERIFY(RenderPage(white, edits).image().copy(80, 0, 31, 30) !=
                expected.image().copy(80, 0, 31, 30));
    }

    void textAndBalloonPaintTheirText() {
        const CImage original = SolidPicture(300, 150, Qt::white);
        PageItem text = MakePageItem(PageItemKind::Text, {10, 10}, {200, 40});
        text.text = QStringLiteral("Abc");
        PageItem balloon = MakePageItem(PageItemKind::Balloon, {10, 60}, {200, 140});
        balloon.tail = 1;
        balloon.text = QStringLiteral("Xyz");
        balloon.fillColor = QColor(0, 255, 0);
        const CImage page = RenderPage(original, EditsOf({text, balloon}));
        QVERIFY(CountColor(page.image(), QRect(10, 10, 100, 30), Qt::white) < 100 * 30);
        // The balloon's inside in its own colour, its tail above.
        QCOMPARE(page.image().pixelColor(150, 130), QColor(0, 255, 0));
        QCOMPARE(page.image().pixelColor(190, 65), QColor(Qt::white));
        // Its text leaves marks on the fill.
        QVERIFY(CountColor(page.image(), QRect(15, 95, 60, 20), QColor(0, 255, 0)) < 60 * 20);
    }

    void cropCutsThePicture() {
        const CImage original = RowPicture(40, 30);
        PageEdits edits;
        edits.crop = QRect(5, 10, 20, 8);
        const CImage page = RenderPage(original, edits);
        QCOMPARE(page.image().size(), QSize(20, 8));
        QCOMPARE(page.image().pixelColor(0, 0), original.image().pixelColor(5, 10));
        QCOMPARE(page.image().pixelColor(19, 7), original.image().pixelColor(24, 17));
    }

    void handlesMoveAndResize() {
        const PageItem box = MakePageItem(PageItemKind::Frame, {10, 10}, {50, 40});
        QCOMPARE(HitItem(box, {50, 40}, 3), ItemHandle::BottomRight);
        QCOMPARE(HitItem(box, {11, 9}, 3), ItemHandle::TopLeft);
        QCOMPARE(HitItem(box, {30, 20}, 3), ItemHandle::Inside);
        QCOMPARE(HitItem(box, {70, 20}, 3), ItemHandle::None);
        QCOMPARE(DragItem(box, ItemHandle::Inside, {5, -5}).Box(), QRect(15, 5, 40, 30));
        QCOMPARE(DragItem(box, ItemHandle::BottomRight, {10, 10}).Box(), QRect(10, 10, 50, 40));
        QCOMPARE(DragItem(box, ItemHandle::TopRight, {10, 5}).Box(), QRect(10, 15, 50, 25));
        const PageItem line = MakePageItem(PageItemKind::Line, {0, 0}, {100, 0});
        QCOMPARE(HitItem(line, {50, 2}, 3), ItemHandle::Inside);
        QCOMPARE(HitItem(line, {50, 9}, 3), ItemHandle::None);
        QCOMPARE(HitItem(line, {100, 1}, 3), ItemHandle::End);
        QCOMPARE(DragItem(line, ItemHandle::End, {0, 20}).end, QPoint(100, 20));
        // The topmost of two overlapping items is taken.
        QCOMPARE(ItemAt({box, box}, {30, 20}, 3), 1);
        QCOMPARE(ItemAt({box, line}, {200, 200}, 3), -1);
    }
};

QTEST_MAIN(TestPageRender)
#include "test_pagerender.moc"
