// The JPEG encoder over libjpeg-turbo: the same bytes as Qt's JPEG writer for
// every row layout, size, quality and marker it writes, rows taken from
// anywhere (bottom-up, a shorter page on black), and failures of the rows or
// the output reported, the encoder staying usable.
#include "platform/bmpfile.h"
#include "platform/bmprows.h"
#include "platform/jpegencoder.h"
#include "platform/regularfile.h"
#include "qtjpeg.h"

#include <QColorSpace>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
// A picture with fine detail in every channel, so that any difference in the
// colour conversion or the subsampling shows in the bytes.
QImage pattern(int w, int h, QImage::Format format) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgba((x * 37 + y * 5) % 256, (x * 3 + y * 29) % 256,
                                 ((x ^ y) * 11) % 256, (x * 13 + y) % 256));
    return image.convertToFormat(format);
}

QByteArray ours(const QImage& image, int quality) {
    QByteArray bytes;
    if (!EncodeJpeg(image, quality, bytes))
        return QByteArray();
    return bytes;
}

class FailingOutput : public JpegOutput {
public:
    bool Write(const uchar*, size_t) override { return false; }
};

class FailingRows : public JpegRows {
public:
    explicit FailingRows(JpegRows& rows, int good) : m_rows(rows), m_good(good) {}
    int Next(const uchar** rows, int most) override {
        if (m_good <= 0)
            return 0;
        const int n = m_rows.Next(rows, std::min(most, m_good));
        m_good -= n;
        return n;
    }

private:
    JpegRows& m_rows;
    int m_good;
};
} // namespace

class TestJpegEncoder : public QObject {
    Q_OBJECT
private slots:
    void sameBytesAsQt_data();
    void sameBytesAsQt();
    void markersAsQt_data();
    void markersAsQt();
    void rowsFromAnywhere();
    void rowsFromBmpFiles_data();
    void rowsFromBmpFiles();
    void failuresReported();
};

void TestJpegEncoder::sameBytesAsQt_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("quality");
    const QSize odd(37, 21); // not whole blocks either way
    QTest::newRow("BGR rows") << QImage::Format_BGR888 << odd << -1;
    QTest::newRow("RGB rows") << QImage::Format_RGB888 << odd << -1;
    QTest::newRow("32-bit rows") << QImage::Format_RGB32 << odd << -1;
    QTest::newRow("32-bit rows, alpha dropped") << QImage::Format_ARGB32 << odd << -1;
    QTest::newRow("premultiplied, converted") << QImage::Format_ARGB32_Premultiplied << odd << -1;
    QTest::newRow("16-bit, converted") << QImage::Format_RGB16 << odd << -1;
    QTest::newRow("one pixel") << QImage::Format_BGR888 << QSize(1, 1) << -1;
    QTest::newRow("one row") << QImage::Format_BGR888 << QSize(301, 1) << -1;
    QTest::newRow("one column") << QImage::Format_BGR888 << QSize(1, 77) << -1;
    QTest::newRow("more rows than a batch") << QImage::Format_BGR888 << QSize(64, 250) << -1;
    QTest::newRow("quality 0") << QImage::Format_BGR888 << odd << 0;
    QTest::newRow("quality 1") << QImage::Format_BGR888 << odd << 1;
    QTest::newRow("quality 50") << QImage::Format_BGR888 << odd << 50;
    QTest::newRow("quality 100") << QImage::Format_BGR888 << odd << 100;
    QTest::newRow("quality above 100") << QImage::Format_BGR888 << odd << 150;
    // Large enough that the file passes through the output in several pieces.
    QTest::newRow("several output pieces") << QImage::Format_BGR888 << QSize(700, 500) << 100;
}

void TestJpegEncoder::sameBytesAsQt() {
    QFETCH(QImage::Format, format);
    QFETCH(QSize, size);
    QFETCH(int, quality);
    const QImage image = pattern(size.width(), size.height(), format);
    const QByteArray expected = QtWriterJpeg(image, quality);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(ours(image, quality), expected);
}

void TestJpegEncoder::markersAsQt_data() {
    QTest::addColumn<QImage>("image");
    const QImage plain = pattern(24, 16, QImage::Format_BGR888);
    auto with = [&](auto change) {
        QImage image = plain.copy();
        change(image);
        return image;
    };
    QTest::newRow("default density") << plain;
    QTest::newRow("96 dpi") << with([](QImage& i) {
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
    });
    QTest::newRow("72 x 150 dpi") << with([](QImage& i) {
        i.setDotsPerMeterX(2835);
        i.setDotsPerMeterY(5906);
    });
    QTest::newRow("whole dots per cm") << with([](QImage& i) {
        i.setDotsPerMeterX(4000);
        i.setDotsPerMeterY(12000);
    });
    QTest::newRow("texts, keys sorted") << with([](QImage& i) {
        i.setText(QStringLiteral("Title"), QStringLiteral("設定 — ダイアログ"));
        i.setText(QStringLiteral("Author"), QStringLiteral("me"));
        i.setText(QStringLiteral("Comment"), QString());
    });
    QTest::newRow("text longer than a marker")
        << with([](QImage& i) { i.setText(QStringLiteral("Description"), QString(70000, u'x')); });
    QTest::newRow("sRGB profile") << with([](QImage& i) { i.setColorSpace(QColorSpace::SRgb); });
    QTest::newRow("profile of three markers") << with([](QImage& i) {
        // A valid profile made long by bytes after its tags.
        QByteArray icc = QColorSpace(QColorSpace::SRgb).iccProfile() + QByteArray(140000, '\0');
        qToBigEndian(quint32(icc.size()), icc.data());
        i.setColorSpace(QColorSpace::fromIccProfile(icc));
        QVERIFY(i.colorSpace().iccProfile().size() == icc.size());
    });
    QTest::newRow("Display P3 profile and a text") << with([](QImage& i) {
        i.setColorSpace(QColorSpace::DisplayP3);
        i.setText(QStringLiteral("Software"), QStringLiteral("x"));
    });
}

void TestJpegEncoder::markersAsQt() {
    QFETCH(QImage, image);
    const QByteArray expected = QtWriterJpeg(image, -1);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(ours(image, -1), expected);
}

void TestJpegEncoder::rowsFromAnywhere() {
    const QImage page = pattern(40, 30, QImage::Format_BGR888);
    const JpegSettings settings = JpegSettingsOf(page);
    JpegEncoder encoder;

    // A bottom-up file's rows, read from the last one back.
    const QImage flipped = page.mirrored(false, true);
    JpegMemoryRows upward(flipped.constScanLine(flipped.height() - 1), -flipped.bytesPerLine(),
                          flipped.height(), flipped.height(), 0);
    QByteArray bytes;
    JpegMemoryOutput out(bytes);
    QVERIFY(encoder.Encode(40, 30, JpegPixels::Bgr, settings, upward, out));
    QCOMPARE(bytes, QtWriterJpeg(page, -1));

    // A page shorter than the picture goes on black below its last row.
    QImage tall(40, 45, QImage::Format_BGR888);
    tall.fill(Qt::black);
    for (int y = 0; y < page.height(); ++y)
        std::memcpy(tall.scanLine(y), page.constScanLine(y), 40 * 3);
    JpegMemoryRows shorter(page.constBits(), page.bytesPerLine(), page.height(), 45, 40 * 3);
    QByteArray padded;
    JpegMemoryOutput paddedOut(padded);
    QVERIFY(encoder.Encode(40, 45, JpegPixels::Bgr, JpegSettingsOf(tall), shorter, paddedOut));
    QCOMPARE(padded, QtWriterJpeg(tall, -1));
}

void TestJpegEncoder::rowsFromBmpFiles_data() {
    QTest::addColumn<bool>("topDown");
    QTest::addColumn<int>("height"); // of the picture made of the page, 30 rows high
    QTest::newRow("top-down") << true << 30;
    QTest::newRow("bottom-up") << false << 30;
    QTest::newRow("top-down, cut off") << true << 17;
    QTest::newRow("bottom-up, cut off") << false << 17;
    QTest::newRow("top-down, black below") << true << 75;
    QTest::newRow("bottom-up, black below") << false << 75;
}

// A BMP file's rows read a strip at a time, in either row order, give the
// file Qt's writer makes of the picture; so do cut and lengthened pages.
void TestJpegEncoder::rowsFromBmpFiles() {
    QFETCH(bool, topDown);
    QFETCH(int, height);
    const QImage page = pattern(41, 30, QImage::Format_BGR888); // rows padded to 124 bytes
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.bmp"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The program writes top-down files; Qt's writer bottom-up ones.
        QVERIFY(topDown ? WriteBmp24(f, page) : page.save(&f, "BMP"));
    }
    RegularFile file;
    QVERIFY(file.Open(path));
    BmpLayout layout;
    QVERIFY(ReadBmpLayout(file, layout));
    QCOMPARE(layout.topDown, topDown);
    QCOMPARE(layout.width, 41);
    QCOMPARE(layout.height, 30);
    QImage expected(41, height, QImage::Format_BGR888);
    expected.fill(Qt::black);
    for (int y = 0; y < std::min(height, 30); ++y)
        std::memcpy(expected.scanLine(y), page.constScanLine(y), 41 * 3);

    BmpFileRows rows(file, layout, std::min(height, 30), height);
    JpegEncoder encoder;
    QByteArray bytes;
    JpegMemoryOutput out(bytes);
    QVERIFY(encoder.Encode(41, height, JpegPixels::Bgr, JpegSettingsOf(expected), rows, out));
    QVERIFY(!rows.Failed());
    QCOMPARE(bytes, QtWriterJpeg(expected, -1));

    // A file that shrinks after it was opened fails the picture.
    QVERIFY(QFile::resize(path, layout.offset + layout.pitch * 20));
    BmpFileRows shrunk(file, layout, std::min(height, 30), height);
    QCOMPARE(encoder.Encode(41, height, JpegPixels::Bgr, JpegSettingsOf(expected), shrunk, out),
             height <= 20 && topDown);
}

void TestJpegEncoder::failuresReported() {
    const QImage page = pattern(33, 70, QImage::Format_BGR888);
    const JpegSettings settings = JpegSettingsOf(page);
    JpegEncoder encoder;
    const auto rows = [&] {
        return JpegMemoryRows(page.constBits(), page.bytesPerLine(), page.height(), page.height(),
                              0);
    };
    QByteArray bytes;
    JpegMemoryOutput out(bytes);

    // Rows that stop coming (a read failed) midway.
    JpegMemoryRows some = rows();
    FailingRows broken(some, 40);
    QVERIFY(!encoder.Encode(33, 70, JpegPixels::Bgr, settings, broken, out));
    // An output that refuses the bytes.
    JpegMemoryRows all = rows();
    FailingOutput refusing;
    QVERIFY(!encoder.Encode(33, 70, JpegPixels::Bgr, settings, all, refusing));
    // libjpeg giving up inside: a marker longer than a marker can be.
    JpegSettings overlong = settings;
    overlong.comments.push_back(QByteArray(70000, 'x'));
    JpegMemoryRows unused = rows();
    QVERIFY(!encoder.Encode(33, 70, JpegPixels::Bgr, overlong, unused, out));
    // Sizes no JPEG file can have.
    JpegMemoryRows none = rows();
    QVERIFY(!encoder.Encode(0, 70, JpegPixels::Bgr, settings, none, out));
    QVERIFY(!encoder.Encode(70000, 70, JpegPixels::Bgr, settings, none, out));
    QVERIFY(!EncodeJpeg(QImage(), -1, bytes));

    // After each failure the same encoder writes the picture as ever.
    JpegMemoryRows again = rows();
    QVERIFY(encoder.Encode(33, 70, JpegPixels::Bgr, settings, again, out));
    QCOMPARE(bytes, QtWriterJpeg(page, -1));
}

QTEST_GUILESS_MAIN(TestJpegEncoder)
#include "test_jpegencoder.moc"
