// The palette made for each GIF frame: exact for pictures of 256 colours or
// fewer, close for those of more.
#include "export/gifpalette.h"

#include <QImage>
#include <QTest>

#include <vector>

namespace {
struct Mapped {
    std::vector<uint8_t> indices;
    uint32_t palette[256];
    int used;
};

Mapped map(const QImage& rgb) {
    Mapped m;
    m.indices.resize(size_t(rgb.width()) * size_t(rgb.height()));
    m.used = MakeGifPalette(rgb.constBits(), rgb.bytesPerLine(), rgb.width(), rgb.height(),
                            m.indices.data(), rgb.width(), m.palette);
    return m;
}

// The largest and the mean error of any channel after the mapping.
std::pair<int, double> error(const QImage& rgb, const Mapped& m) {
    int largest = 0;
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const uint32_t c = m.palette[m.indices[size_t(y) * size_t(rgb.width()) + size_t(x)]];
            const int got[3] = {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
            for (int ch = 0; ch < 3; ++ch) {
                const int d = std::abs(got[ch] - row[3 * x + ch]);
                largest = std::max(largest, d);
                sum += d;
            }
        }
    }
    return {largest, sum / (3.0 * rgb.width() * rgb.height())};
}
} // namespace

class TestGifPalette : public QObject {
    Q_OBJECT
private slots:
    void colours_data() {
        QTest::addColumn<int>("distinct"); // colours in the picture
        QTest::addColumn<int>("largest");  // largest error allowed
        QTest::addColumn<double>("mean");  // mean error allowed
        QTest::newRow("one") << 1 << 0 << 0.0;
        QTest::newRow("256 exactly") << 256 << 0 << 0.0;
        QTest::newRow("257") << 257 << 12 << 1.0;
        QTest::newRow("a gradient of 4096") << 4096 << 24 << 4.0;
    }
    void colours() {
        QFETCH(int, distinct);
        QFETCH(int, largest);
        QFETCH(double, mean);
        QImage rgb(128, 96, QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const int k = (y * rgb.width() + x) % distinct;
                // Spread over the cube: red and green by k, blue by its parity.
                rgb.setPixelColor(x, y, QColor((k * 7) % 256, (k / 16) * 16 % 256, (k % 16) * 16));
            }
        const Mapped m = map(rgb);
        QVERIFY(m.used >= 1 && m.used <= 256);
        if (distinct <= 256)
            QCOMPARE(m.used, distinct);
        const auto [worst, average] = error(rgb, m);
        QVERIFY2(worst <= largest && average <= mean,
                 qPrintable(QStringLiteral("largest %1, mean %2").arg(worst).arg(average)));
    }
};

QTEST_GUILESS_MAIN(TestGifPalette)
#include "test_gifpalette.moc"
