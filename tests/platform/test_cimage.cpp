// The page picture: creation limits, copies, stretching and the two file formats.
#include "platform/bmpfile.h"
#include "platform/cimage.h"
#include "platform/picturebudget.h"
#include "platform/regularfile.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
CImage pattern(int w, int h) {
    CImage image;
    image.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.image().setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) % 256));
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(PICTRA_SOURCE_DIR "/tests/platform/fixtures/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An 8-bit run-length coded BMP of 4 x 2 pixels whose second row is skipped:
// complete as a file, yet it leaves pixels unset.
QByteArray runLengthBmp() {
    QByteArray palette(256 * 4, '\0');
    const QByteArray pixels = QByteArray::fromHex("0407 0000 0001");
    QByteArray info =
        QByteArray::fromHex("28000000 04000000 02000000 0100 0800 01000000") + QByteArray(20, '\0');
    const quint32 offset = 14 + 40 + quint32(palette.size());
    QByteArray file("BM");
    for (quint32 v : {offset + quint32(pixels.size()), 0u, offset})
        for (int i = 0; i < 4; ++i)
            file += char(v >> (8 * i));
    return file + info + palette + pixels;
}
} // namespace

class TestCImage : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void create_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("bpp");
        QTest::addColumn<bool>("ok");
        QTest::newRow("1x1") << 1 << 1 << 24 << true;
        QTest::newRow("odd width") << 3 << 2 << 24 << true;
        QTest::newRow("full hd") << 1920 << 1080 << 24 << true;
        QTest::newRow("32 bits") << 5 << 5 << 32 << true;
        QTest::newRow("zero width") << 0 << 10 << 24 << false;
        QTest::newRow("zero height") << 10 << 0 << 24 << false;
        QTest::newRow("negative") << -5 << 10 << 24 << false;
        QTest::newRow("8 bits") << 5 << 5 << 8 << false;
        QTest::newRow("absurd") << 100000 << 100000 << 24 << false;
        QTest::newRow("max int") << 0x7FFFFFFF << 0x7FFFFFFF << 24 << false;
    }
    void create() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, bpp);
        QFETCH(bool, ok);
        CImage image;
        QCOMPARE(image.Create(w, h, bpp), ok);
        QCOMPARE(image.IsNull(), !ok);
        if (!ok) {
            QCOMPARE(image.GetWidth(), 0);
            QCOMPARE(image.GetBPP(), 0);
            return;
        }
        QCOMPARE(image.GetWidth(), w);
        QCOMPARE(image.GetHeight(), h);
        QCOMPARE(image.GetBPP(), bpp);
        QCOMPARE(image.GetPitch() % 4, 0);
        QVERIFY(image.GetPitch() >= qsizetype(w) * bpp / 8);
        for (int y = 0; y < h; y += std::max(1, h / 7))
            for (int x = 0; x < w; x += std::max(1, w / 7))
                QCOMPARE(image.image().pixel(x, y) & 0xFFFFFF, 0u);
        image.Destroy();
        QVERIFY(image.IsNull());
    }

    void failedCreateEmptiesAnImage() {
        CImage image = pattern(4, 4);
        QVERIFY(!image.Create(0, 4));
        QVERIFY(image.IsNull());
    }

    void bmpRoundTrip_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("padded rows") << 5 << 3;
        QTest::newRow("aligned") << 8 << 2;
        QTest::newRow("one pixel") << 1 << 1;
    }
    void bmpRoundTrip() {
        QFETCH(int, w);
        QFETCH(int, h);
        const CImage image = pattern(w, h);
        const QString file = m_dir.filePath(QStringLiteral("p%1x%2.bmp").arg(w).arg(h));
        FileCause cause = FileCause::generic;
        QVERIFY(image.Save(file, &cause));
        QCOMPARE(cause, FileCause::none);
        // Another decoder reads the file the same.
        QImage other(file);
        QCOMPARE(other.convertToFormat(QImage::Format_RGB32),
                 image.image().convertToFormat(QImage::Format_RGB32));
        CImage back;
        QVERIFY(back.Load(file));
        QCOMPARE(back.GetBPP(), 24);
        QCOMPARE(back.image(), image.image());
    }

    void loadsBottomUpAndOtherFormats_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("bmp by Qt (bottom-up)") << "BMP" << false;
        QTest::newRow("8-bit bmp") << "BMP" << true;
        QTest::newRow("png") << "PNG" << false;
    }
    void loadsBottomUpAndOtherFormats() {
        QFETCH(QString, format);
        QFETCH(bool, indexed);
        QImage image = pattern(7, 5).image();
        if (indexed)
            image = image.convertToFormat(QImage::Format_Indexed8);
        const QString file = m_dir.filePath("other." + format.toLower());
        QVERIFY(image.save(file, qPrintable(format)));
        CImage back;
        QVERIFY(back.Load(file));
        QCOMPARE(back.GetBPP(), 24);
        QCOMPARE(back.image(), image.convertToFormat(QImage::Format_BGR888));
    }

    void loadFailures_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture");
        // A BMP header claiming 60000 x 60000 pixels in a 60-byte file.
        QByteArray header = QByteArray::fromHex(
            "424D 3C000000 00000000 36000000 28000000 60EA0000 60EA0000 0100 1800"
            "00000000 00000000 00000000 00000000 00000000 00000000");
        header.append(6, '\0');
        QTest::newRow("lying bmp") << header;
        // Files that decoders take for pictures with made-up or header pixels.
        QTest::newRow("width x height overflows") << fixture("bmp-pitch-overflow-1.bmp");
        QTest::newRow("garbage header sizes") << fixture("bmp-pitch-overflow-2.bmp");
        QTest::newRow("info size wraps") << fixture("bmp-infosize-wrap.bmp");
        QTest::newRow("24-bit cut short") << fixture("bmp-truncated.bmp");
        const QImage picture = pattern(64, 48).image();
        const QByteArray indexed = encoded(picture.convertToFormat(QImage::Format_Indexed8), "BMP");
        QTest::newRow("8-bit cut short") << indexed.left(indexed.size() - 100);
        QTest::newRow("run-length coded") << runLengthBmp();
        QTest::newRow("png cut short") << encoded(picture, "PNG").chopped(200);
        QByteArray inHeader = encoded(pattern(2, 2).image(), "BMP");
        inHeader[10] = 14; // the pixels said to start inside the headers
        QTest::newRow("pixels in the header") << inHeader;
    }
    void loadFailures() {
        QFETCH(QByteArray, bytes);
        const QString file = m_dir.filePath("bad.bmp");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        CImage image = pattern(2, 2);
        QVERIFY(!image.Load(file));
        QVERIFY(image.IsNull());
        QVERIFY(!image.Load(m_dir.filePath("missing.bmp")));
    }

    // A FIFO would block the open for ever, a folder is no picture: both are
    // refused at once.
    void loadRefusesWhatIsNoFile() {
        const QString fifo = m_dir.filePath("Capture0.bmp");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        CImage image = pattern(2, 2);
        QVERIFY(!image.Load(fifo));
        QVERIFY(image.IsNull());
        QVERIFY(QDir(m_dir.path()).mkdir("folder.bmp"));
        QVERIFY(!image.Load(m_dir.filePath("folder.bmp")));
        QFile::remove(fifo);
    }

    // The stamp a read hands back is that of the file it read: a file
    // replaced under the same name gives the new file's, and the opened file
    // reads as an ordinary blocking one.
    void readsGiveTheStampOfTheFileRead() {
        const QString file = m_dir.filePath("stamped.bmp");
        for (int round = 0; round < 2; ++round) {
            const QString staged = m_dir.filePath("staged.bmp");
            QVERIFY(pattern(3 + round, 2).Save(staged));
            QVERIFY(::rename(QFile::encodeName(staged).constData(),
                             QFile::encodeName(file).constData()) == 0);
            const FileStamp now = FileStamp::Of(file);
            QVERIFY(now.exists);
            CImage image;
            FileStamp read;
            QCOMPARE(image.Read(file, nullptr, &read), PictureRead::Done);
            QVERIFY(read == now);
            QSize size;
            FileStamp sized;
            QCOMPARE(CImage::ReadSize(file, size, &sized), PictureRead::Done);
            QCOMPARE(size, QSize(3 + round, 2));
            QVERIFY(sized == now);
        }
        RegularFile opened;
        QVERIFY(opened.Open(file));
        QVERIFY(opened.OpenedStamp() == opened.Stamp());
        const int flags = ::fcntl(opened.Handle(), F_GETFL);
        QVERIFY(flags >= 0);
        QCOMPARE(flags & O_NONBLOCK, 0);
        QCOMPARE(flags & O_ACCMODE, O_RDONLY);
        opened.Close();
        QVERIFY(!opened.OpenedStamp().exists);
    }

    // A read takes its pixels from the budget before it allocates them.
    void loadKeepsToTheBudget_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("own reader") << "BMP";
        QTest::newRow("other decoder") << "PNG";
    }
    void loadKeepsToTheBudget() {
        QFETCH(QString, format);
        const QString file = m_dir.filePath("budget." + format.toLower());
        QVERIFY(pattern(100, 50).image().save(file, qPrintable(format)));
        const qint64 needed = 300 * 50;
        PictureBudget tight(needed - 1);
        CImage image;
        QVERIFY(!image.Load(file, &tight));
        QCOMPARE(tight.Left(), needed - 1);
        PictureBudget enough(needed * 10);
        QVERIFY(image.Load(file, &enough));
        QCOMPARE(enough.Left(), needed * 9);
    }

    // The one size check of every picture.
    void sizeFits_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("fits");
        QTest::newRow("1x1") << 1 << 1 << true;
        QTest::newRow("zero") << 0 << 5 << false;
        QTest::newRow("negative") << 5 << -1 << false;
        QTest::newRow("largest") << 16384 << int(CImage::kMaxPixels / 16384) << true;
        QTest::newRow("one row more") << 16384 << int(CImage::kMaxPixels / 16384) + 1 << false;
        QTest::newRow("16384 x 40000") << 16384 << 40000 << false;
        QTest::newRow("max int") << INT_MAX << INT_MAX << false;
    }
    void sizeFits() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, fits);
        QCOMPARE(CImage::SizeFits(w, h), fits);
        QCOMPARE(CImage::SizeFits(h, w), fits);
    }

    void saveJpeg() {
        const CImage image = pattern(64, 48);
        const QString file = m_dir.filePath("p.jpg");
        QVERIFY(image.Save(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(3), QByteArray::fromHex("FFD8FF"));
        CImage back;
        QVERIFY(back.Load(file));
        QCOMPARE(back.GetWidth(), 64);
        QCOMPARE(back.GetHeight(), 48);
    }

    void saveFailureSaysWhy() {
        const CImage image = pattern(4, 4);
        FileCause cause = FileCause::none;
        QVERIFY(!image.Save(m_dir.filePath("no/such/folder/p.bmp"), &cause));
        QCOMPARE(cause, FileCause::badPath);
        QVERIFY(!CImage().Save(m_dir.filePath("null.bmp")));
    }

    void copyFromCutsOffAndKeepsTheRest() {
        const CImage source = pattern(10, 4);
        CImage target;
        target.Create(6, 8);
        target.CopyFrom(source);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(target.image().pixel(x, y),
                         y < 4 ? source.image().pixel(x, y) : qRgb(0, 0, 0));
    }

    void stretchFromFillsTheWhole() {
        CImage source;
        source.Create(2, 2);
        source.image().fill(QColor(200, 10, 10));
        CImage target;
        target.Create(9, 7);
        target.StretchFrom(source);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                QCOMPARE(target.image().pixel(x, y), qRgb(200, 10, 10));
        // And the same onto a painter's device.
        QImage canvas(9, 7, QImage::Format_RGB32);
        {
            QPainter p(&canvas);
            source.StretchBlt(&p, QRect(0, 0, 9, 7));
        }
        QCOMPARE(canvas.pixel(8, 6), qRgb(200, 10, 10));
    }

    void blitToPainter() {
        const CImage source = pattern(6, 6);
        QImage canvas(10, 10, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            source.BitBlt(&p, 2, 3);
            source.BitBlt(&p, 0, 0, 2, 2, 4, 4); // source (4,4) 2x2 to (0,0)
        }
        QCOMPARE(canvas.pixel(2, 3), source.image().pixel(0, 0));
        QCOMPARE(canvas.pixel(7, 8), source.image().pixel(5, 5));
        QCOMPARE(canvas.pixel(9, 9), qRgb(255, 255, 255));
        QCOMPARE(canvas.pixel(1, 1), source.image().pixel(5, 5));
        source.BitBlt(nullptr, 0, 0); // no painter: nothing happens
    }
};

QTEST_GUILESS_MAIN(TestCImage)
#include "test_cimage.moc"
