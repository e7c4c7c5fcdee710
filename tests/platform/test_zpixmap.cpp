// Screen pixels as the X server hands them out, turned into 24-bit B, G, R.
#include "platform/zpixmap.h"

#include <QtTest>

#include <vector>

Q_DECLARE_METATYPE(ZPixmapFormat)

class TestZPixmap : public QObject {
    Q_OBJECT

private slots:
    void convert_data() {
        QTest::addColumn<ZPixmapFormat>("format");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("expected"); // B, G, R per pixel
        const ZPixmapFormat bgrx;
        QTest::newRow("32-bit BGRX drops the pad")
            << bgrx << QByteArray("\x01\x02\x03\xFF\x10\x20\x30\x00", 8)
            << QByteArray("\x01\x02\x03\x10\x20\x30", 6);
        // Seven pixels: four taken together, then three one by one.
        QByteArray seven, sevenOut;
        for (int i = 0; i < 7; ++i) {
            const char b = char(10 * i + 1), g = char(10 * i + 2), r = char(10 * i + 3);
            seven.append(b).append(g).append(r).append(char(0xA5));
            sevenOut.append(b).append(g).append(r);
        }
        QTest::newRow("32-bit BGRX, seven pixels") << bgrx << seven << sevenOut;
        // Sixteen at a time where the processor can, then four, then one.
        QByteArray many, manyOut;
        for (int i = 0; i < 37; ++i) {
            const char b = char(7 * i + 1), g = char(7 * i + 2), r = char(255 - 3 * i);
            many.append(b).append(g).append(r).append(char(0x5A));
            manyOut.append(b).append(g).append(r);
        }
        QTest::newRow("32-bit BGRX, 37 pixels") << bgrx << many << manyOut;
        ZPixmapFormat msb = bgrx;
        msb.msbFirst = true;
        QTest::newRow("32-bit most significant byte first")
            << msb << QByteArray("\x00\x03\x02\x01", 4) << QByteArray("\x01\x02\x03", 3);
        ZPixmapFormat rgbx = bgrx;
        rgbx.redMask = 0x0000FF;
        rgbx.blueMask = 0xFF0000;
        QTest::newRow("32-bit swapped masks")
            << rgbx << QByteArray("\x01\x02\x03\x00", 4) << QByteArray("\x03\x02\x01", 3);
        ZPixmapFormat rgb565{16, false, 0xF800, 0x07E0, 0x001F};
        // 0xF800 pure red, 0x07E0 pure green, 0x0010 about half blue.
        QTest::newRow("16-bit 565") << rgb565 << QByteArray("\x00\xF8\xE0\x07\x10\x00", 6)
                                    << QByteArray("\x00\x00\xFF\x00\xFF\x00\x84\x00\x00", 9);
        ZPixmapFormat packed24{24, false, 0xFF0000, 0x00FF00, 0x0000FF};
        QTest::newRow("24-bit packed") << packed24 << QByteArray("\x05\x06\x07\x08\x09\x0A", 6)
                                       << QByteArray("\x05\x06\x07\x08\x09\x0A", 6);
    }
    void convert() {
        QFETCH(ZPixmapFormat, format);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, expected);
        QVERIFY(format.IsSupported());
        const int width = int(expected.size() / 3);
        std::vector<uint8_t> out(size_t(expected.size()) + 1, 0xEE);
        ConvertZPixmapRow(format, reinterpret_cast<const uint8_t*>(source.constData()), width,
                          out.data());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out.data()), int(expected.size())),
                 expected);
        QCOMPARE(out.back(), uint8_t(0xEE)); // nothing written past the row
    }

    void unsupportedLayouts() {
        QVERIFY(!(ZPixmapFormat{8, false, 0xE0, 0x1C, 0x03}).IsSupported());
        QVERIFY(!(ZPixmapFormat{32, false, 0, 0, 0}).IsSupported());
    }
};

QTEST_GUILESS_MAIN(TestZPixmap)
#include "test_zpixmap.moc"
