// The pictures the document formats embed: the smaller of PNG and JPEG, the
// very files Qt's writers make of the page in RGB, whether the page is
// encoded from its own rows or fitted into a smaller box first, and the PNG
// attempt that loses to the JPEG leaving nothing on the standard error.
#include "data/cdata.h"
#include "export/documentpicture.h"
#include "export/exportpages.h"
#include "guidefixture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {
// A window-like picture: flat colours with a few lines of "text".
CImage window(int width, int height) {
    CImage image = SolidPicture(width, height, QColor(236, 236, 236));
    for (int y = 20; y + 8 < height; y += 24)
        for (int x = 10; x < width - 10; x += 3)
            image.image().setPixelColor(x, y + (x % 7), Qt::black);
    return image;
}

// What is printed on the standard error while run runs.
QByteArray stderrOf(const std::function<void()>& run) {
    QTemporaryFile file;
    if (!file.open())
        return "no file for the standard error";
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

QByteArray written(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(image) ? bytes : QByteArray();
}
} // namespace

class TestDocumentPicture : public QObject {
    Q_OBJECT

private slots:
    void sameFilesAsQtWriters_data() {
        QTest::addColumn<bool>("photo");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("window, own size") << false << QSize() << QByteArray("png");
        QTest::newRow("window, box of its size") << false << QSize(320, 200) << QByteArray("png");
        QTest::newRow("window, fitted") << false << QSize(160, 160) << QByteArray("png");
        QTest::newRow("photo, own size") << true << QSize() << QByteArray("jpeg");
        QTest::newRow("photo, fitted") << true << QSize(100, 100) << QByteArray("jpeg");
    }
    void sameFilesAsQtWriters() {
        QFETCH(bool, photo);
        QFETCH(QSize, box);
        QFETCH(QByteArray, format);
        CData data;
        AddPage(data, photo ? NoisePicture(320, 200, 2463534242u) : window(320, 200), 0, QString());
        const QImage page = ExportPagePicture(data, 0);
        QCOMPARE(page.format(), QImage::Format_BGR888);

        DocumentPicture picture;
        QCOMPARE(stderrOf([&] { picture = MakeDocumentPicture(data, 0, box); }), QByteArray());
        QVERIFY(!picture.failed);
        QCOMPARE(picture.format, format);
        QCOMPARE(picture.size, FitSize(page.size(), box));
        // What Qt's writers make of the fitted page in RGB.
        const QImage rgb = ScaledRgb(page, picture.size);
        const QByteArray expected = written(rgb, format.constData(), format == "png" ? 50 : 90);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(picture.bytes, expected);
        // A PNG holds the pixels exactly.
        if (format == "png") {
            const QImage back = QImage::fromData(picture.bytes, "png");
            QCOMPARE(back.convertToFormat(QImage::Format_RGB888), rgb);
        }
    }

    void pngOnlyWhenAsked() {
        CData data;
        AddPage(data, NoisePicture(64, 64, 2463534242u), 0, QString());
        const DocumentPicture picture = MakeDocumentPicture(data, 0, QSize(), PictureCoding::Png);
        QCOMPARE(picture.format, QByteArray("png"));
        QCOMPARE(QImage::fromData(picture.bytes, "png").convertToFormat(QImage::Format_RGB888),
                 ExportPagePicture(data, 0).convertToFormat(QImage::Format_RGB888));
    }
};

QTEST_GUILESS_MAIN(TestDocumentPicture)
#include "test_documentpicture.moc"
