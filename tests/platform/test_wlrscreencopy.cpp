// The pixels of the compositor's shared-memory frames read into our images,
// and a screen copy without a compositor to ask. (The copy itself is tested
// inside the headless sway session.)
#include "platform/cimage.h"
#include "platform/wlrscreencopy.h"

#include <QtTest>

#include <cstdlib>

namespace {
constexpr uint32_t Fourcc(const char (&c)[5]) {
    return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 |
           uint32_t(uint8_t(c[3])) << 24;
}

// An 8-bit channel widened to 10 bits the usual way, so it narrows back exactly.
uint32_t Ten(int c) {
    return uint32_t(c) << 2 | uint32_t(c) >> 6;
}

// Two rows of two pixels in a format's byte order, with a padded stride of 12.
QByteArray Frame(uint32_t format, const QList<QRgb>& pixels) {
    QByteArray bytes(24, '\x55'); // padding the reader must skip
    for (int i = 0; i < 4; ++i) {
        const QRgb p = pixels[i];
        uchar* px = reinterpret_cast<uchar*>(bytes.data()) + (i / 2) * 12 + (i % 2) * 4;
        uint32_t word = 0;
        if (format == 0 || format == 1) // ARGB8888 / XRGB8888: 0xAARRGGBB
            word = 0xff000000u | (qRed(p) << 16) | (qGreen(p) << 8) | qBlue(p);
        else if (format == Fourcc("XB24") || format == Fourcc("AB24")) // 0xAABBGGRR
            word = 0xff000000u | (qBlue(p) << 16) | (qGreen(p) << 8) | qRed(p);
        else if (format == Fourcc("XR30")) // 2:10:10:10, red on top
            word = 0xc0000000u | (Ten(qRed(p)) << 20) | (Ten(qGreen(p)) << 10) | Ten(qBlue(p));
        std::memcpy(px, &word, 4); // the frame is in the machine's byte order
    }
    return bytes;
}
} // namespace

class TestWlrScreenCopy : public QObject {
    Q_OBJECT

private slots:
    void frames_data() {
        QTest::addColumn<uint>("format");
        QTest::addColumn<bool>("yInvert");
        QTest::newRow("XRGB8888") << 1u << false;
        QTest::newRow("ARGB8888") << 0u << false;
        QTest::newRow("XBGR8888") << uint(Fourcc("XB24")) << false;
        QTest::newRow("ABGR8888") << uint(Fourcc("AB24")) << false;
        QTest::newRow("XRGB2101010") << uint(Fourcc("XR30")) << false;
        QTest::newRow("XRGB8888, bottom row first") << 1u << true;
    }
    void frames() {
        QFETCH(uint, format);
        QFETCH(bool, yInvert);
        const QList<QRgb> pixels{qRgb(200, 10, 30), qRgb(1, 2, 3), qRgb(40, 50, 60),
                                 qRgb(250, 128, 0)};
        const QByteArray bytes = Frame(format, pixels);
        const QImage image = ShmFrameToImage(format, reinterpret_cast<const uchar*>(bytes.data()),
                                             bytes.size(), 2, 2, 12, yInvert);
        QCOMPARE(image.size(), QSize(2, 2));
        for (int i = 0; i < 4; ++i) {
            const int row = yInvert ? 1 - i / 2 : i / 2;
            QCOMPARE(image.pixel(i % 2, row), pixels[i]);
        }
    }

    void unreadableFrames_data() {
        QTest::addColumn<uint>("format");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("stride");
        QTest::newRow("unknown format") << uint(Fourcc("NV12")) << 24 << 12;
        QTest::newRow("data shorter than the rows") << 1u << 23 << 12;
        QTest::newRow("stride shorter than a row") << 1u << 24 << 7;
    }
    void unreadableFrames() {
        QFETCH(uint, format);
        QFETCH(int, size);
        QFETCH(int, stride);
        const QByteArray bytes(24, '\0');
        QVERIFY(ShmFrameToImage(format, reinterpret_cast<const uchar*>(bytes.data()), size, 2, 2,
                                stride, false)
                    .isNull());
    }

    void noCompositor() {
        QTemporaryDir dir;
        qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
        QString why;
        QVERIFY(!WlrScreenCopy::Open(&why, "wayland-none"));
        QVERIFY(!why.isEmpty());
        // A session whose display variable names no compositor is no Wayland desktop.
        QVERIFY(!WaylandDisplayReachable("wayland-none"));
    }
};

QTEST_GUILESS_MAIN(TestWlrScreenCopy)
#include "test_wlrscreencopy.moc"
