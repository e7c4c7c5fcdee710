// The cut of a screen area out of a picture of the whole layout, at one
// pixel per coordinate and at the device pixels of a scaled desktop.
#include "../e2e/patternpixel.h"
#include "platform/cimage.h"
#include "platform/layoutcopy.h"

#include <QtTest>

namespace {
// The layout's pattern, each coordinate drawn as a scale x scale block.
QImage PatternLayout(QSize size, int scale) {
    QImage picture(size * scale, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const PatternRgb p = PatternPixel(x / scale, y / scale);
            picture.setPixel(x, y, qRgb(p.r, p.g, p.b));
        }
    return picture;
}

// Largest difference of a channel between the image and the pattern of the
// area at topLeft of a layout whose top-left is origin; off the layout the
// pattern is black.
int Distance(const CImage& image, QPoint topLeft, QRect layout) {
    int worst = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const QPoint at = topLeft + QPoint(x, y);
            PatternRgb want{0, 0, 0};
            if (layout.contains(at))
                want = PatternPixel(at.x() - layout.x(), at.y() - layout.y());
            const QRgb got = image.image().pixel(x, y);
            worst = std::max({worst, std::abs(qRed(got) - want.r), std::abs(qGreen(got) - want.g),
                              std::abs(qBlue(got) - want.b)});
        }
    return worst;
}
} // namespace

class TestLayoutCopy : public QObject {
    Q_OBJECT

private slots:
    void copy_data() {
        QTest::addColumn<QRect>("layout");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("tolerance");
        const QRect screen(0, 0, 160, 90);
        QTest::newRow("inside") << screen << 1 << QRect(20, 15, 40, 30) << 0;
        QTest::newRow("whole layout") << screen << 1 << screen << 0;
        QTest::newRow("past the right and bottom") << screen << 1 << QRect(140, 80, 40, 30) << 0;
        QTest::newRow("past the top-left") << screen << 1 << QRect(-10, -5, 30, 20) << 0;
        QTest::newRow("layout not at the origin")
            << QRect(-100, 20, 160, 90) << 1 << QRect(-90, 30, 50, 40) << 0;
        // Two device pixels per coordinate average back to the same colours.
        QTest::newRow("scaled by 2") << screen << 2 << QRect(20, 15, 40, 30) << 1;
        QTest::newRow("scaled by 2, past the edge") << screen << 2 << QRect(150, 85, 20, 10) << 1;
    }
    void copy() {
        QFETCH(QRect, layout);
        QFETCH(int, scale);
        QFETCH(QRect, area);
        QFETCH(int, tolerance);
        const LayoutPicture picture{PatternLayout(layout.size(), scale), layout};
        QCOMPARE(picture.ScaleX(), double(scale));
        CImage image;
        QVERIFY(image.Create(area.width(), area.height()));
        QVERIFY(CopyLayoutArea(picture, area.topLeft(), image));
        QCOMPARE(image.GetBPP(), 24);
        QCOMPARE(QSize(image.GetWidth(), image.GetHeight()), area.size());
        QVERIFY(Distance(image, area.topLeft(), layout) <= tolerance);
    }

    void deviceRect_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("layout");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("device");
        QTest::newRow("same size") << QSize(100, 50) << QRect(0, 0, 100, 50) << QRect(10, 5, 20, 10)
                                   << QRect(10, 5, 20, 10);
        QTest::newRow("twice") << QSize(200, 100) << QRect(0, 0, 100, 50) << QRect(10, 5, 20, 10)
                               << QRect(20, 10, 40, 20);
        QTest::newRow("one and a half, rounded outwards")
            << QSize(150, 75) << QRect(0, 0, 100, 50) << QRect(1, 1, 3, 3) << QRect(1, 1, 5, 5);
        QTest::newRow("offset layout") << QSize(200, 100) << QRect(-50, 0, 100, 50)
                                       << QRect(-50, 0, 10, 10) << QRect(0, 0, 20, 20);
    }
    void deviceRect() {
        QFETCH(QSize, picture);
        QFETCH(QRect, layout);
        QFETCH(QRect, area);
        QFETCH(QRect, device);
        QImage image(picture, QImage::Format_RGB32);
        QCOMPARE((LayoutPicture{image, layout}.DeviceRect(area)), device);
    }

    void nothingToCopy() {
        CImage image;
        QVERIFY(image.Create(10, 10));
        image.image().fill(QColor(1, 2, 3));
        const QImage picture = PatternLayout({40, 30}, 1);
        QVERIFY(!CopyLayoutArea({QImage(), QRect(0, 0, 40, 30)}, {0, 0}, image));
        QVERIFY(!CopyLayoutArea({picture, QRect()}, {0, 0}, image));
        QCOMPARE(image.image().pixel(5, 5), qRgb(1, 2, 3));
        CImage deep;
        QVERIFY(deep.Create(10, 10, 32));
        QVERIFY(!CopyLayoutArea({picture, QRect(0, 0, 40, 30)}, {0, 0}, deep));
        CImage none;
        QVERIFY(!CopyLayoutArea({picture, QRect(0, 0, 40, 30)}, {0, 0}, none));
    }
};

QTEST_GUILESS_MAIN(TestLayoutCopy)
#include "test_layoutcopy.moc"
