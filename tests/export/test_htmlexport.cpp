#include "data/cdata.h"
#include "data/picturefiles.h"
#include "data/picturestore.h"
#include "data/projectfile.h"
#include "export/htmlexport.h"
#include "export/pagepicture.h"
#include "export/utf8text.h"
#include "guidefixture.h"
#include "qtjpeg.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CData threePageGuide() {
    CData data;
    AddPage(data, SolidPicture(40, 30, Qt::red), 7, QString::fromUtf8("ウィンドウを選びます"));
    AddPage(data, SolidPicture(40, 30, Qt::green), 3, QString());
    AddPage(data, SolidPicture(40, 30, Qt::blue), 9, QString::fromUtf8("一行目<br />二行目"));
    return data;
}

const QString kTitle = QString::fromUtf8("画面の使い方 & <手順>");

// Counts the picture files image0.jpg, image1.jpg, ... that exist in folder.
QStringList pictureFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

// A page's picture as the export made it before it had an encoder of its
// own, through Qt's writer: the page itself, a black picture with the page
// copied onto it, or the page stretched, each as RGB rows.
QByteArray qtWriterPicture(const CImage& page, int width, int height) {
    QImage picture;
    if (!page.IsNull() && page.GetWidth() == width && page.GetHeight() == height) {
        picture = page.image().convertToFormat(QImage::Format_RGB888);
    } else if (!page.IsNull() && page.GetWidth() != width) {
        picture = page.image()
                      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_RGB888);
    } else {
        CImage black;
        black.Create(width, height, 24);
        black.CopyFrom(page);
        picture = black.image().convertToFormat(QImage::Format_RGB888);
    }
    return QtWriterJpeg(picture);
}

// Detail in every channel, so that any change of the pixels shows in the bytes.
CImage detailPicture(int width, int height) {
    CImage image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.image().setPixel(x, y, qRgb(x * 37 % 256, (x + y * 3) % 256, (x ^ y) * 9 % 256));
    return image;
}

bool near(QRgb a, QColor b, int tolerance = 24) {
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

class Canceller : public HtmlExportProgress {
public:
    explicit Canceller(int stopAt) : m_stopAt(stopAt) {}
    bool Step(int done, int total) override {
        m_total = total;
        m_last = done;
        return done < m_stopAt;
    }
    int m_stopAt;
    int m_total = -1;
    int m_last = -1;
};
} // namespace

class TestHtmlExport : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QSettings(QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra")).clear();
    }
    void pageBytes();
    void footerAddressSetting();
    void convertToUtf8_data();
    void convertToUtf8();
    void imageFolder_data();
    void imageFolder();
    void sameFilesAsQtWriter();
    void picturesStraightFromFiles();
    void picturesNumberedByPosition();
    void earlierExportWrittenOver();
    void equalWidthCopiedUnscaled();
    void exactSizeSameAsCut();
    void otherWidthStretched();
    void pageWithoutPictureIsBlack();
    void unusableSizeLeavesPictureOut();
    void threadsGiveSameFiles();
    void picturesInFlightFitTheBudget_data();
    void picturesInFlightFitTheBudget();
    void missingPicturesAreReported();
    void fullDiskLeavesNoBrokenPicture();
    void failsOnlyWhenHtmlCannotBeWritten();
    void cancelStopsBeforeNextPicture();
};

void TestHtmlExport::pageBytes() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guide.html"));
    QVERIFY(ExportHtml(threePageGuide(), path, kTitle, 40, 30));
    const QByteArray expected =
        readAll(QStringLiteral(PICTRA_SOURCE_DIR "/tests/export/fixtures/guide-three-pages.html"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readAll(path), expected);

    // An empty title gives empty elements and alt texts; an existing file is cut.
    CData one;
    AddPage(one, SolidPicture(4, 4, Qt::red), 0, QStringLiteral("x"));
    QVERIFY(ExportHtml(one, path, QString(), 4, 4));
    const QByteArray page = readAll(path);
    QVERIFY(page.contains("\t<title></title>\r\n"));
    QVERIFY(page.contains("\r\n<h1></h1>\r\n"));
    QVERIFY(page.contains("alt=\"\" /><br />x</p>\r\n"));
    QVERIFY(!page.contains("image1.jpg"));
    QVERIFY(page.endsWith("</html>\r\n"));
}

void TestHtmlExport::footerAddressSetting() {
    QCOMPARE(ProductPageAddress(), QString::fromLatin1(kDefaultProductPageAddress));
    QSettings(QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"))
        .setValue(QStringLiteral("Export/WebPageAddress"), QStringLiteral("https://a.example/b"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.html"));
    QVERIFY(ExportHtml(CData(), path, QStringLiteral("t"), 4, 4));
    QVERIFY(readAll(path).contains("<a href=\"https://a.example/b\">Nemor Pictra</a>"));
}

void TestHtmlExport::convertToUtf8_data() {
    QTest::addColumn<QByteArray>("cp932"); // the source as code page 932 bytes
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<bool>("result");
    // "日本語の説明" and a half-width katakana "ｱ" in code page 932.
    QTest::newRow("japanese") << QByteArray("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x90\xe0\x96\xbe\xb1")
                              << false << QString::fromUtf8("日本語の説明ｱ").toUtf8() << true;
    QTest::newRow("ascii and markup")
        << QByteArray("a<br />&b") << false << QByteArray("a<br />&b") << true;
    QTest::newRow("empty") << QByteArray("") << false << QByteArray() << false;
    QTest::newRow("null") << QByteArray() << true << QByteArray() << false;
}

void TestHtmlExport::convertToUtf8() {
    QFETCH(QByteArray, cp932);
    QFETCH(bool, isNull);
    QFETCH(QByteArray, utf8);
    QFETCH(bool, result);
    QByteArray dest("left over");
    QCOMPARE(ConvertToUtf8(isNull ? nullptr : cp932.constData(), dest), result);
    QCOMPARE(dest, utf8);
    // The program's own texts take the same way.
    QByteArray fromText("left over");
    QCOMPARE(ConvertToUtf8(QString::fromUtf8(utf8), fromText), result);
    QCOMPARE(fromText, utf8);
}

void TestHtmlExport::imageFolder_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("folder");
    QTest::newRow("beside the file") << "/out/guide.html"
                                     << "/out/images";
    QTest::newRow("root folder") << "/guide.html"
                                 << "/images";
    QTest::newRow("relative name") << "guide.html"
                                   << "./images";
    QTest::newRow("other name, same folder") << "/out/any thing.HTML"
                                             << "/out/images";
    QTest::newRow("backslash is part of a name") << "/out/a\\b.html"
                                                 << "/out/images";
}

void TestHtmlExport::imageFolder() {
    QFETCH(QString, html);
    QFETCH(QString, folder);
    QCOMPARE(HtmlImageFolder(html), folder);
}

// Every way a page becomes its picture gives the file Qt's writer made of it,
// byte for byte, markers included.
void TestHtmlExport::sameFilesAsQtWriter() {
    constexpr int w = 53, h = 37; // not whole blocks either way
    CData data;
    CImage marked = detailPicture(w, h);
    marked.image().setDotsPerMeterX(3780);
    marked.image().setDotsPerMeterY(2835);
    marked.image().setText(QStringLiteral("Title"), QStringLiteral("設定"));
    CImage markedTaller = detailPicture(w, h + 9);
    markedTaller.image().setText(QStringLiteral("Title"), QStringLiteral("x"));
    AddPage(data, detailPicture(w, h), 0, QString());          // exact size
    AddPage(data, detailPicture(w, h + 20), 1, QString());     // taller: cut off
    AddPage(data, detailPicture(w, h - 15), 2, QString());     // shorter: black below
    AddPage(data, detailPicture(w + 31, h - 4), 3, QString()); // wider: stretched
    AddPage(data, detailPicture(w - 20, h + 6), 4, QString()); // narrower: stretched
    AddPage(data, CImage(), 5, QString());                     // none: black
    AddPage(data, std::move(marked), 6, QString());            // its own density and text
    AddPage(data, std::move(markedTaller), 7, QString());      // a new picture's markers
    QTemporaryDir dir;
    HtmlPictureReport report;
    QVERIFY(ExportHtml(data, dir.filePath(QStringLiteral("g.html")), kTitle, w, h, nullptr, 0,
                       &report));
    QCOMPARE(report.missing, 0);
    for (int i = 0; i < data.PageCount(); ++i) {
        const QByteArray written =
            readAll(dir.filePath(QStringLiteral("images/image%1.jpg").arg(i)));
        QVERIFY2(!written.isEmpty(), qPrintable(QString::number(i)));
        QVERIFY2(written == qtWriterPicture(data.pages[size_t(i)].image.Pixels(), w, h),
                 qPrintable(QString::number(i)));
    }
}

// A guide read from its files exports the pictures of the same pages held in
// memory, byte for byte. The pages of the pictures' width, either row order,
// are read straight from their files: the store reads only the stretched
// one. A file cut short after its headers were read gives a black picture
// and a page without one.
void TestHtmlExport::picturesStraightFromFiles() {
    constexpr int w = 53, h = 37;
    QTemporaryDir dir;
    CData held;
    AddPage(held, detailPicture(w, h), 0, QString());          // exact size
    AddPage(held, detailPicture(w, h + 13), 1, QString());     // taller: cut off
    AddPage(held, detailPicture(w, h - 17), 2, QString());     // shorter: black below
    AddPage(held, detailPicture(w + 17, h - 7), 3, QString()); // stretched
    AddPage(held, detailPicture(w, h), 4, QString());          // cut short below
    const QString project = dir.filePath(QStringLiteral("Guide.pictra"));
    QVERIFY(WriteProject(project, held).Ok());
    // Qt's writer stores the rows bottom-up.
    QVERIFY(held.pages[1].image.Pixels().image().save(
        dir.filePath(QStringLiteral("Guide/Capture1.bmp")), "BMP"));

    CData read;
    QVERIFY(ReadProject(project, read).Ok());
    const auto store = PictureStore::Create(qint64(1) << 30, std::make_shared<DiskPictureFiles>());
    QVERIFY(LoadPictures(project, read, *store));
    const QString cut = dir.filePath(QStringLiteral("Guide/Capture4.bmp"));
    QVERIFY(QFile::resize(cut, QFileInfo(cut).size() - 100));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("read")) &&
            QDir(dir.path()).mkdir(QStringLiteral("held")));
    QVERIFY(ExportHtml(read, dir.filePath(QStringLiteral("read/g.html")), kTitle, w, h));
    QCOMPARE(store->GetUsage().reads, 2); // the stretched page, the page cut short
    QVERIFY(read.pages[4].image.IsNull());
    held.pages[4].image = StoredPicture();
    QVERIFY(ExportHtml(held, dir.filePath(QStringLiteral("held/g.html")), kTitle, w, h));
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("images/image%1.jpg").arg(i);
        const QByteArray fromFile = readAll(dir.filePath(QStringLiteral("read/") + name));
        QVERIFY2(!fromFile.isEmpty(), qPrintable(name));
        QVERIFY2(fromFile == readAll(dir.filePath(QStringLiteral("held/") + name)),
                 qPrintable(name));
    }
}

void TestHtmlExport::picturesNumberedByPosition() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guide.html"));
    // A longer earlier export leaves its higher-numbered picture behind.
    QDir(dir.path()).mkdir(QStringLiteral("images"));
    QFile old(dir.filePath(QStringLiteral("images/image3.jpg")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    QVERIFY(ExportHtml(threePageGuide(), path, kTitle, 40, 30));
    const QString images = dir.filePath(QStringLiteral("images"));
    QCOMPARE(pictureFiles(images),
             QStringList({"image0.jpg", "image1.jpg", "image2.jpg", "image3.jpg"}));
    QCOMPARE(readAll(images + "/image3.jpg"), QByteArray("old"));
    // Position, not capture number, names the file: page 0 is the red one.
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        QImage jpeg(QStringLiteral("%1/image%2.jpg").arg(images).arg(i));
        QCOMPARE(jpeg.size(), QSize(40, 30));
        QVERIFY2(near(jpeg.pixel(20, 15), colors[i]), qPrintable(QString::number(i)));
    }
}

// An export into the folder of a larger earlier one writes over its files:
// what is left of them beyond the new ends is cut off, and the files are
// those of an export into an empty folder. A read-only picture is not
// written (the superuser may write it anyway): it is reported, and removed,
// as every picture that could not be written.
void TestHtmlExport::earlierExportWrittenOver() {
    CData data;
    for (int i = 0; i < 3; ++i)
        AddPage(data, detailPicture(120 + i, 90), i, QStringLiteral("page %1").arg(i));
    QTemporaryDir dir;
    const QString again = dir.filePath(QStringLiteral("again/g.html"));
    const QString fresh = dir.filePath(QStringLiteral("fresh/g.html"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("again")) &&
            QDir(dir.path()).mkdir(QStringLiteral("fresh")));
    QVERIFY(ExportHtml(data, again, kTitle + kTitle, 120, 90));
    const qint64 earlier =
        QFileInfo(dir.filePath(QStringLiteral("again/images/image0.jpg"))).size();
    data.pages.pop_back();
    QVERIFY(ExportHtml(data, again, kTitle, 40, 30));
    QVERIFY(ExportHtml(data, fresh, kTitle, 40, 30));
    QCOMPARE(readAll(again), readAll(fresh));
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("images/image%1.jpg").arg(i);
        const QByteArray picture = readAll(dir.filePath(QStringLiteral("fresh/") + name));
        QVERIFY(!picture.isEmpty() && picture.size() < earlier);
        QVERIFY2(readAll(dir.filePath(QStringLiteral("again/") + name)) == picture,
                 qPrintable(name));
    }

    if (::geteuid() != 0) {
        QFile locked(dir.filePath(QStringLiteral("again/images/image1.jpg")));
        const QByteArray before = readAll(locked.fileName());
        QVERIFY(locked.setPermissions(QFileDevice::ReadOwner));
        HtmlPictureReport report;
        QVERIFY(ExportHtml(data, again, kTitle, 60, 45, nullptr, 0, &report));
        QCOMPARE(report.missing, 1);
        QCOMPARE(report.firstMissing, 1);
        QCOMPARE(report.cause, FileCause::accessDenied);
        QVERIFY(!before.isEmpty());
        QVERIFY(!locked.exists());
    }
}

void TestHtmlExport::equalWidthCopiedUnscaled() {
    QTemporaryDir dir;
    CData data;
    AddPage(data, RowPicture(64, 96), 0, QString()); // taller than chosen: cut off
    AddPage(data, RowPicture(64, 32), 1, QString()); // shorter: black rows below
    QVERIFY(ExportHtml(data, dir.filePath(QStringLiteral("g.html")), QString(), 64, 64));
    const QImage tall(dir.filePath(QStringLiteral("images/image0.jpg")));
    const QImage shorter(dir.filePath(QStringLiteral("images/image1.jpg")));
    QCOMPARE(tall.size(), QSize(64, 64));
    QCOMPARE(shorter.size(), QSize(64, 64));
    const QImage tallSource = data.pages[0].image.Pixels().image();
    const QImage shortSource = data.pages[1].image.Pixels().image();
    for (int y : {4, 20, 40, 59}) {
        // Unscaled: row y of the export is row y of the page, not row 1.5 y.
        QVERIFY2(near(tall.pixel(32, y), tallSource.pixel(32, y), 6),
                 qPrintable(QString::number(y)));
    }
    for (int y : {4, 16, 26})
        QVERIFY(near(shorter.pixel(32, y), shortSource.pixel(32, y), 6));
    for (int y : {36, 48, 62})
        QVERIFY(near(shorter.pixel(32, y), Qt::black, 6));
}

void TestHtmlExport::exactSizeSameAsCut() {
    // A page of exactly the chosen size, and a taller one with the same rows on
    // top, make the same picture file.
    CData data;
    const CImage exact = RowPicture(64, 48);
    CImage taller = SolidPicture(64, 60, Qt::yellow);
    taller.CopyFrom(exact);
    AddPage(data, CImage(exact), 0, QString());
    AddPage(data, std::move(taller), 1, QString());
    QTemporaryDir dir;
    QVERIFY(ExportHtml(data, dir.filePath(QStringLiteral("g.html")), QString(), 64, 48));
    const QByteArray first = readAll(dir.filePath(QStringLiteral("images/image0.jpg")));
    QVERIFY(!first.isEmpty());
    QCOMPARE(first, readAll(dir.filePath(QStringLiteral("images/image1.jpg"))));
}

void TestHtmlExport::otherWidthStretched() {
    QTemporaryDir dir;
    CData data;
    // Left half red, right half blue, 100 x 50; exported at 40 x 80.
    CImage page = SolidPicture(100, 50, Qt::red);
    for (int y = 0; y < 50; ++y)
        for (int x = 50; x < 100; ++x)
            page.image().setPixelColor(x, y, Qt::blue);
    AddPage(data, std::move(page), 0, QString());
    QVERIFY(ExportHtml(data, dir.filePath(QStringLiteral("g.html")), QString(), 40, 80));
    const QImage jpeg(dir.filePath(QStringLiteral("images/image0.jpg")));
    QCOMPARE(jpeg.size(), QSize(40, 80));
    // Stretched over the whole picture, proportions changed, no black border.
    QVERIFY(near(jpeg.pixel(3, 3), Qt::red, 40));
    QVERIFY(near(jpeg.pixel(3, 76), Qt::red, 40));
    QVERIFY(near(jpeg.pixel(36, 3), Qt::blue, 40));
    QVERIFY(near(jpeg.pixel(36, 76), Qt::blue, 40));
}

void TestHtmlExport::pageWithoutPictureIsBlack() {
    QTemporaryDir dir;
    CData data;
    AddPage(data, CImage(), 0, QStringLiteral("no picture"));
    QVERIFY(ExportHtml(data, dir.filePath(QStringLiteral("g.html")), QString(), 16, 8));
    const QImage jpeg(dir.filePath(QStringLiteral("images/image0.jpg")));
    QCOMPARE(jpeg.size(), QSize(16, 8));
    QVERIFY(near(jpeg.pixel(8, 4), Qt::black, 4));
}

void TestHtmlExport::unusableSizeLeavesPictureOut() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.html"));
    HtmlPictureReport report;
    QVERIFY(ExportHtml(threePageGuide(), path, kTitle, 0, 30, nullptr, 0, &report));
    QVERIFY(readAll(path).contains("image2.jpg"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("images"))).isDir());
    QVERIFY(pictureFiles(dir.filePath(QStringLiteral("images"))).isEmpty());
    QCOMPARE(report.missing, 3);
    QCOMPARE(report.firstMissing, 0);
    QCOMPARE(report.fault, PictureFault::EmptySize);
    QCOMPARE(PictureReportMessage(report, 0, 30),
             QString::fromUtf8(
                 "3 枚の画像を書き出せませんでした。\n画像の大きさ 0 x 30 は使えません。"));
    // The largest sizes the fields take: no picture, and nothing overflows.
    for (const QSize size : {QSize(INT_MAX, INT_MAX), QSize(2000000000, 2), QSize(99999, 99999)}) {
        QVERIFY(ExportHtml(threePageGuide(), path, kTitle, size.width(), size.height(), nullptr, 0,
                           &report));
        QCOMPARE(report.missing, 3);
        QCOMPARE(report.fault, PictureFault::TooLarge);
        QCOMPARE(HtmlPictureSizeFault(size.width(), size.height()), PictureFault::TooLarge);
    }
    QVERIFY(pictureFiles(dir.filePath(QStringLiteral("images"))).isEmpty());
}

void TestHtmlExport::threadsGiveSameFiles() {
    CData data;
    for (int i = 0; i < 12; ++i) {
        CImage picture = RowPicture(120 + i * 7, 90);
        picture.image().setPixelColor(i, i, QColor(255, 10 * i, 0));
        AddPage(data, std::move(picture), i, QString::number(i));
    }
    QTemporaryDir one, many;
    QVERIFY(ExportHtml(data, one.filePath(QStringLiteral("g.html")), kTitle, 127, 70, nullptr, 1));
    QVERIFY(ExportHtml(data, many.filePath(QStringLiteral("g.html")), kTitle, 127, 70, nullptr, 6));
    QCOMPARE(readAll(one.filePath("g.html")), readAll(many.filePath("g.html")));
    const QStringList files = pictureFiles(one.filePath(QStringLiteral("images")));
    QCOMPARE(files.size(), 12);
    QCOMPARE(pictureFiles(many.filePath(QStringLiteral("images"))), files);
    for (const QString& f : files) {
        const QByteArray a = readAll(one.filePath("images/" + f));
        QVERIFY(!a.isEmpty());
        QVERIFY2(a == readAll(many.filePath("images/" + f)), qPrintable(f));
    }
}

void TestHtmlExport::picturesInFlightFitTheBudget_data() {
    QTest::addColumn<double>("pictures"); // the budget, in pictures of the largest kind
    QTest::newRow("one at a time") << 0.5;
    QTest::newRow("two and a half") << 2.5;
    QTest::newRow("all") << 100.0;
}

// However many threads there are, the pictures under way never take more
// memory together than the budget allows (one larger than the budget goes
// alone), and the files are those of a run on one thread.
void TestHtmlExport::picturesInFlightFitTheBudget() {
    QFETCH(double, pictures);
    CData data;
    for (int i = 0; i < 24; ++i) {
        // Stretched pages cost more than those of the exported size.
        CImage picture = RowPicture(i % 3 ? 160 : 200, 120);
        picture.image().setPixelColor(i, i, QColor(255, 10 * i, 0));
        AddPage(data, std::move(picture), i, QString::number(i));
    }
    const int64_t largest = PagePictureBytes(data.pages[0].image.Size(), 160, 120);
    QVERIFY(largest > PagePictureBytes(data.pages[1].image.Size(), 160, 120));
    const int64_t budget = int64_t(pictures * double(largest));

    QTemporaryDir one, many;
    HtmlPictureReport alone, report;
    QVERIFY(ExportHtml(data, one.filePath(QStringLiteral("g.html")), kTitle, 160, 120, nullptr, 1,
                       &alone));
    QCOMPARE(alone.peakBytes, largest);
    QVERIFY(ExportHtml(data, many.filePath(QStringLiteral("g.html")), kTitle, 160, 120, nullptr, 8,
                       &report, budget));
    QCOMPARE(report.missing, 0);
    QVERIFY2(report.peakBytes <= std::max(budget, largest),
             qPrintable(QStringLiteral("%1 > %2").arg(report.peakBytes).arg(budget)));
    if (pictures < 1)
        QCOMPARE(report.peakBytes, largest);
    const QStringList files = pictureFiles(one.filePath(QStringLiteral("images")));
    QCOMPARE(files.size(), 24);
    QCOMPARE(pictureFiles(many.filePath(QStringLiteral("images"))), files);
    for (const QString& f : files)
        QVERIFY2(readAll(one.filePath("images/" + f)) == readAll(many.filePath("images/" + f)),
                 qPrintable(f));
}

// A picture that cannot be saved is counted and explained by its file, and an
// earlier export's picture of that name does not stay in its place.
void TestHtmlExport::missingPicturesAreReported() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.html"));
    const QString images = dir.filePath(QStringLiteral("images"));
    QVERIFY(ExportHtml(threePageGuide(), path, kTitle, 8, 8));
    QCOMPARE(pictureFiles(images).size(), 3);
    HtmlPictureReport report;
    QVERIFY(ExportHtml(threePageGuide(), path, kTitle, -1, 8, nullptr, 0, &report));
    QCOMPARE(report.missing, 3);
    QVERIFY(pictureFiles(images).isEmpty());

    // No folder for the pictures: a file holds its name.
    QVERIFY(QDir(images).removeRecursively());
    QFile blocker(images);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(ExportHtml(threePageGuide(), path, kTitle, 8, 8, nullptr, 2, &report));
    QCOMPARE(report.missing, 3);
    QCOMPARE(report.firstMissing, 0);
    QCOMPARE(report.fault, PictureFault::NotSaved);
    QCOMPARE(report.file, images + QStringLiteral("/image0.jpg"));
    QVERIFY(report.cause != FileCause::none);
    QCOMPARE(PictureReportMessage(report, 8, 8),
             QString::fromUtf8("3 枚の画像を書き出せませんでした。\n") +
                 FileErrorText(report.cause, report.file));
}

// The disk fills up halfway: the pictures that did not fit are reported, and
// none is left behind cut short.
void TestHtmlExport::fullDiskLeavesNoBrokenPicture() {
    CData data;
    for (int i = 0; i < 6; ++i) {
        CImage noise = SolidPicture(200, 150, Qt::black);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 600; ++x)
                noise.image().scanLine(y)[x] =
                    uchar((x * 131 + y * 71 + i * 17) * 2654435761u >> 24);
        AddPage(data, std::move(noise), i, QString());
    }
    QTemporaryDir dir;
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8 * 1024; // the page fits, a picture of noise does not
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    HtmlPictureReport report;
    const bool written = ExportHtml(data, dir.filePath(QStringLiteral("g.html")), kTitle, 200, 150,
                                    nullptr, 3, &report);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(written);
    QCOMPARE(report.missing, 6);
    QCOMPARE(report.fault, PictureFault::NotSaved);
    QVERIFY(pictureFiles(dir.filePath(QStringLiteral("images"))).isEmpty());
}

void TestHtmlExport::failsOnlyWhenHtmlCannotBeWritten() {
    QTemporaryDir dir;
    // No such folder.
    QVERIFY(
        !ExportHtml(threePageGuide(), dir.filePath(QStringLiteral("none/g.html")), kTitle, 8, 8));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("none"))));
    // A folder where the file should be.
    QDir(dir.path()).mkdir(QStringLiteral("g.html"));
    QVERIFY(!ExportHtml(threePageGuide(), dir.filePath(QStringLiteral("g.html")), kTitle, 8, 8));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("images"))));
    // A read-only file stays as it was (the superuser may write it anyway).
    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked.html"));
        QFile f(locked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner));
        QVERIFY(!ExportHtml(threePageGuide(), locked, kTitle, 8, 8));
        QCOMPARE(readAll(locked), QByteArray("keep"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("images"))));
    }
    // A file that opens but takes no bytes (a full disk) is no success either.
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        QVERIFY(!ExportHtml(threePageGuide(), QStringLiteral("/dev/full"), kTitle, 8, 8));
    // The image folder that cannot be made is no failure: the page is written.
    QFile blocker(dir.filePath(QStringLiteral("images")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(ExportHtml(threePageGuide(), dir.filePath(QStringLiteral("ok.html")), kTitle, 8, 8));
    QVERIFY(readAll(dir.filePath(QStringLiteral("ok.html"))).endsWith("</html>\r\n"));
}

void TestHtmlExport::cancelStopsBeforeNextPicture() {
    CData data;
    for (int i = 0; i < 40; ++i)
        AddPage(data, RowPicture(900, 700), i, QString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.html"));

    // Cancelled before the first picture: the page is complete, no picture.
    Canceller atStart(0);
    QVERIFY(ExportHtml(data, path, kTitle, 900, 700, &atStart, 1));
    QCOMPARE(atStart.m_total, 40);
    QVERIFY(readAll(path).contains("image39.jpg"));
    QVERIFY(pictureFiles(dir.filePath(QStringLiteral("images"))).isEmpty());

    // Cancelled once a picture is done: the pictures written are the first ones
    // in order, and the export stopped well before the end.
    Canceller early(1);
    QVERIFY(ExportHtml(data, path, kTitle, 900, 700, &early, 1));
    const QStringList files = pictureFiles(dir.filePath(QStringLiteral("images")));
    QVERIFY2(!files.isEmpty() && files.size() < 40, qPrintable(QString::number(files.size())));
    for (int i = 0; i < files.size(); ++i)
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("images/image%1.jpg").arg(i))));
    // The last report gives the final count.
    QCOMPARE(early.m_last, int(files.size()));

    // Not cancelled: the last report counts every picture.
    Canceller never(1000);
    QVERIFY(ExportHtml(data, path, kTitle, 90, 70, &never, 4));
    QCOMPARE(never.m_last, 40);
}

QTEST_GUILESS_MAIN(TestHtmlExport)
#include "test_htmlexport.moc"
