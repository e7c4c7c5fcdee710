// The MP4, WebM and GIF movies read back with the real ffprobe and ffmpeg:
// codec, size, one frame a page at its time, the whole length, and each
// decoded frame showing its page letterboxed (within the codec's error).
#include "data/cdata.h"
#include "data/picturefiles.h"
#include "data/picturestore.h"
#include "data/projectfile.h"
#include "export/exportpages.h"
#include "export/videoexport.h"
#include "ffmpegtools.h"
#include "guidefixture.h"
#include "processmemory.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps freed memory aside (256 MiB by default) to catch
// uses after free; that would count here as memory the export holds.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0";
}
#endif

namespace {
QString probe(const QStringList& args) {
    QProcess p;
    p.start("ffprobe", QStringList{"-v", "error"} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("ffprobe failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// What the frame of a page should show: the picture fitted and centred on black.
QImage letterboxed(const CImage& page, QSize frame, bool even) {
    QImage expected(frame, QImage::Format_RGB888);
    expected.fill(Qt::black);
    QPainter p(&expected);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(LetterboxRect(QSize(page.GetWidth(), page.GetHeight()), frame, even), page.image());
    return expected;
}

// Smooth colours with some detail, different for each seed: what the codecs
// keep well, so that the frames show their pages closely.
CImage detailPicture(int width, int height, int seed) {
    CImage image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.image().setPixel(x, y,
                                   qRgb((x * 2 + seed * 40) % 256, (y * 3 + seed * 20) % 256,
                                        ((x / 8 + y / 8) % 2) * 120 + seed * 10));
    return image;
}

} // namespace

class TestVideoExport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void framesDurationAndPictures_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("made");
        QTest::addColumn<double>("tolerance"); // mean difference per channel
        QTest::newRow("mp4") << int(VideoFormat::Mp4) << "h264" << QSize(321, 181)
                             << QSize(320, 180) << 6.0;
        QTest::newRow("webm") << int(VideoFormat::WebM) << "vp9" << QSize(320, 180)
                              << QSize(320, 180) << 6.0;
        QTest::newRow("gif") << int(VideoFormat::Gif) << "gif" << QSize(321, 181) << QSize(321, 181)
                             << 3.0;
    }
    void framesDurationAndPictures() {
        QFETCH(int, format);
        QFETCH(QString, codec);
        QFETCH(QSize, asked);
        QFETCH(QSize, made);
        QFETCH(double, tolerance);
        CData data;
        AddPage(data, SolidPicture(160, 160, Qt::red), 0, QString());  // pillarboxed
        AddPage(data, RowPicture(640, 360), 1, QString());             // scaled down, fills it
        AddPage(data, CImage(), 2, QString());                         // no picture: no frame
        AddPage(data, SolidPicture(400, 100, Qt::blue), 3, QString()); // letterboxed
        const QString path = m_dir.filePath("movie." + VideoExtension(VideoFormat(format)));
        VideoOptions options;
        options.format = VideoFormat(format);
        options.size = asked;
        options.frameSeconds = 2;
        const ExportOutcome outcome = ExportVideo(data, path, options);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.message));
        QCOMPARE(outcome.missingPictures, 1);

        QCOMPARE(probe({"-select_streams", "v:0", "-show_entries", "stream=codec_name", "-of",
                        "csv=p=0", path}),
                 codec);
        QCOMPARE(probe({"-select_streams", "v:0", "-show_entries", "stream=width,height", "-of",
                        "csv=p=0", path}),
                 QStringLiteral("%1,%2").arg(made.width()).arg(made.height()));
        if (format != int(VideoFormat::Gif))
            QCOMPARE(probe({"-select_streams", "v:0", "-show_entries", "stream=pix_fmt", "-of",
                            "csv=p=0", path}),
                     QStringLiteral("yuv420p"));
        // Three pages with pictures at 2 s each.
        const double duration =
            probe({"-show_entries", "format=duration", "-of", "csv=p=0", path}).toDouble();
        QVERIFY2(std::abs(duration - 6.0) < 0.05, qPrintable(QString::number(duration)));
        // One frame a page, each at its page's time.
        const QStringList times = probe({"-select_streams", "v:0", "-show_entries",
                                         "frame=pts_time", "-of", "csv=p=0", path})
                                      .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(times.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(times[i].section(u',', 0, 0).toDouble() - 2.0 * i) < 0.02,
                     qPrintable(times.join(u' ')));

        const std::vector<QImage> frames = DecodeMovie(path, made.width(), made.height());
        QCOMPARE(int(frames.size()), 3);
        const bool even = format != int(VideoFormat::Gif);
        const int pages[] = {0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            const QImage expected =
                letterboxed(data.pages[size_t(pages[i])].image.Pixels(), made, even);
            const PictureDifference d = ComparePictures(frames[size_t(i)], expected);
            QVERIFY2(d.mean < tolerance, qPrintable(QStringLiteral("frame %1: mean %2, largest %3")
                                                        .arg(i)
                                                        .arg(d.mean)
                                                        .arg(d.largest)));
        }
        // The bars are black, the pictures where the letterbox puts them.
        const QRect red = LetterboxRect({160, 160}, made, even);
        QVERIFY(qRed(frames[0].pixel(red.center())) > 200);
        QVERIFY(qGray(frames[0].pixel(red.left() - 8, red.center().y())) < 20);
        const QRect blue = LetterboxRect({400, 100}, made, even);
        QVERIFY(qBlue(frames[2].pixel(blue.center())) > 200);
        QVERIFY(qGray(frames[2].pixel(blue.center().x(), blue.top() - 8)) < 20);
    }

    // One key frame at least every two minutes of the movie, the frames
    // between them predicted: every frame decodes to its page at its time.
    void keyFramesEveryTwoMinutes_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("mp4") << int(VideoFormat::Mp4);
        QTest::newRow("webm") << int(VideoFormat::WebM);
    }
    void keyFramesEveryTwoMinutes() {
        QFETCH(int, format);
        CData data;
        const int pages = 11;
        for (int i = 0; i < pages; ++i)
            AddPage(data, SolidPicture(64, 48, QColor::fromHsv(i * 30, 255, 220)), i, QString());
        const QString path = m_dir.filePath("keys." + VideoExtension(VideoFormat(format)));
        VideoOptions options;
        options.format = VideoFormat(format);
        options.size = QSize(64, 48);
        options.frameSeconds = 30; // a key frame at least every fourth page
        options.threads = 4;
        QVERIFY(ExportVideo(data, path, options).Ok());
        const QStringList frames = probe({"-select_streams", "v:0", "-show_entries",
                                          "frame=key_frame,pts_time", "-of", "csv=p=0", path})
                                       .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(frames.size(), pages);
        int lastKey = -100;
        int keys = 0;
        for (int i = 0; i < pages; ++i) {
            const QStringList f = frames[i].split(u',');
            QVERIFY2(std::abs(f.value(1).toDouble() - 30.0 * i) < 0.02, qPrintable(frames[i]));
            if (f.value(0) == QStringLiteral("1")) {
                lastKey = i;
                ++keys;
            }
            QVERIFY2(i - lastKey < 4, qPrintable(frames.join(u' ')));
        }
        QVERIFY2(keys < pages, qPrintable(frames.join(u' ')));
        const std::vector<QImage> decoded = DecodeMovie(path, 64, 48);
        QCOMPARE(int(decoded.size()), pages);
        for (int i = 0; i < pages; ++i) {
            const QImage expected =
                letterboxed(data.pages[size_t(i)].image.Pixels(), QSize(64, 48), true);
            QVERIFY2(ComparePictures(decoded[size_t(i)], expected).mean < 6,
                     qPrintable(QString::number(i)));
        }
    }

    // A guide read from its files makes the movie of the same pages held in
    // memory, frame for frame: the frames of the pages of the movie's height
    // that the store does not hold are made from their files' rows as they
    // are read, either row order; the store reads the scaled ones. A file cut
    // short after its headers were read gives a page without a picture.
    void picturesStraightFromFiles_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("mp4") << int(VideoFormat::Mp4);
        QTest::newRow("webm") << int(VideoFormat::WebM);
    }
    void picturesStraightFromFiles() {
        QFETCH(int, format);
        QTemporaryDir dir;
        CData held;
        AddPage(held, detailPicture(160, 90, 1), 0, QString()); // the frame's size
        AddPage(held, detailPicture(160, 90, 2), 1, QString()); // bottom-up
        AddPage(held, detailPicture(211, 77, 3), 2, QString()); // scaled, letterboxed
        AddPage(held, detailPicture(160, 90, 4), 3, QString()); // cut short
        AddPage(held, detailPicture(120, 90, 5), 4, QString()); // pillarboxed, not scaled
        AddPage(held, detailPicture(97, 131, 6), 5, QString()); // scaled, pillarboxed
        const QString project = dir.filePath(QStringLiteral("Guide.pictra"));
        QVERIFY(WriteProject(project, held).Ok());
        // Qt's writer stores the rows bottom-up.
        QVERIFY(held.pages[1].image.Pixels().image().save(
            dir.filePath(QStringLiteral("Guide/Capture1.bmp")), "BMP"));
        CData read;
        QVERIFY(ReadProject(project, read).Ok());
        const auto store =
            PictureStore::Create(qint64(1) << 30, std::make_shared<DiskPictureFiles>());
        QVERIFY(LoadPictures(project, read, *store));
        const QString cut = dir.filePath(QStringLiteral("Guide/Capture3.bmp"));
        QVERIFY(QFile::resize(cut, QFileInfo(cut).size() - 100));

        VideoOptions options;
        options.format = VideoFormat(format);
        options.size = QSize(160, 90);
        options.frameSeconds = 2;
        const QString ext = VideoExtension(VideoFormat(format));
        const QString fromFiles = dir.filePath("read." + ext);
        const ExportOutcome outcome = ExportVideo(read, fromFiles, options);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.message));
        QCOMPARE(outcome.missingPictures, 1);
        QCOMPARE(store->GetUsage().reads, 3); // the page cut short, the scaled ones
        held.pages[3].image = StoredPicture();
        const QString fromMemory = dir.filePath("held." + ext);
        QVERIFY(ExportVideo(held, fromMemory, options).Ok());
        const std::vector<QImage> a = DecodeMovie(fromFiles, 160, 90);
        const std::vector<QImage> b = DecodeMovie(fromMemory, 160, 90);
        QCOMPARE(int(a.size()), 5);
        QCOMPARE(int(b.size()), 5);
        // The scaled pages come from the store either way, and the scaler's
        // result for them may differ in a pixel or two from one run to the
        // next.
        const bool scaled[] = {false, false, true, false, true};
        for (size_t i = 0; i < a.size(); ++i) {
            if (scaled[i])
                QVERIFY2(ComparePictures(a[i], b[i]).mean < 0.5, qPrintable(QString::number(i)));
            else
                QVERIFY2(a[i] == b[i], qPrintable(QString::number(i)));
        }
        // And they are the pages, not black or another page's: the codecs'
        // error on these detailed pages is 4-8.3 where the next page is 38
        // or more away and black 79 or more.
        const int pages[] = {0, 1, 2, 4, 5};
        for (size_t i = 0; i < a.size(); ++i) {
            const QImage expected =
                letterboxed(held.pages[size_t(pages[i])].image.Pixels(), QSize(160, 90), true);
            QVERIFY2(ComparePictures(a[i], expected).mean < 10, qPrintable(QString::number(i)));
        }
    }

    // The memory a movie takes does not grow with its pages: a guide read
    // from its files peaks no higher for 120 pages more, both more than
    // the frames made ahead at most (as many as the cores and two).
    void memoryFlatInThePages_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("mp4") << int(VideoFormat::Mp4);
        QTest::newRow("webm") << int(VideoFormat::WebM);
        QTest::newRow("gif") << int(VideoFormat::Gif);
    }
    void memoryFlatInThePages() {
        QFETCH(int, format);
        constexpr int kWidth = 640, kHeight = 360; // a frame of 0.3 to 0.7 MiB
        const QString ext = VideoExtension(VideoFormat(format));
        // The peak above what the process held before, of the movie of a
        // guide of `pages` pages read from its files.
        const auto peakOf = [&](int pages) -> qint64 {
            QTemporaryDir dir;
            CData held;
            for (int i = 0; i < pages; ++i)
                AddPage(held, detailPicture(kWidth, kHeight, i), i, QString());
            const QString project = dir.filePath(QStringLiteral("Guide.pictra"));
            CData read;
            // The store keeps what it reads (a GIF's pages) up to its budget.
            const auto store =
                PictureStore::Create(qint64(4) << 20, std::make_shared<DiskPictureFiles>());
            if (!WriteProject(project, held).Ok() || !ReadProject(project, read).Ok() ||
                !LoadPictures(project, read, *store))
                return -1;
            held = CData();
            VideoOptions options;
            options.format = VideoFormat(format);
            options.size = QSize(kWidth, kHeight);
            options.frameSeconds = 1;
            if (!ResetProcessPeak())
                return -1;
            const qint64 before = ProcessStatusBytes("VmRSS:");
            if (!ExportVideo(read, dir.filePath("movie." + ext), options).Ok())
                return -1;
            // The resident count is summed from the threads' own counts now
            // and then: a peak a little under the start is none.
            return std::max<qint64>(0, ProcessStatusBytes("VmHWM:") - before);
        };
        QVERIFY(peakOf(2) >= 0); // the libraries and the encoder's first tables
        // More pages than frames are made ahead, then 120 more: 27 to 80 MiB
        // of frames, should they stay. What the threads and the allocator
        // hold varies by a few MiB from one export to the next, and by ten
        // or more in the sanitizer's build.
        const int pages = std::max(20, QThread::idealThreadCount() + 4);
        const qint64 few = peakOf(pages);
        const qint64 many = peakOf(pages + 120);
        QVERIFY(few >= 0 && many >= 0);
        qInfo("%s: peak %.1f MiB above the start for %d pages, %.1f MiB for %d", qPrintable(ext),
              double(few) / (1 << 20), pages, double(many) / (1 << 20), pages + 120);
        QVERIFY2(many < few + (qint64(20) << 20), qPrintable(QString::number(many - few)));
    }

    // A GIF page shown longer than a GIF frame can be is stored as several
    // frames of it, the movie as long as asked.
    void longGifPages() {
        CData data;
        AddPage(data, SolidPicture(16, 16, Qt::green), 0, QString());
        const QString path = m_dir.filePath("long.gif");
        VideoOptions options;
        options.format = VideoFormat::Gif;
        options.size = QSize(16, 16);
        options.frameSeconds = kGifLongestFrameSeconds * 2 + 30;
        QVERIFY(ExportVideo(data, path, options).Ok());
        const double duration =
            probe({"-show_entries", "format=duration", "-of", "csv=p=0", path}).toDouble();
        QVERIFY2(std::abs(duration - options.frameSeconds) < 0.05,
                 qPrintable(QString::number(duration)));
    }

    void refusedBeforeWriting_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("says");
        QTest::newRow("no seconds") << 0 << QSize(64, 64) << "" << QString::fromUtf8("秒数");
        QTest::newRow("too small") << 2 << QSize(1, 64) << "" << QString::fromUtf8("大きさ");
        QTest::newRow("no folder") << 2 << QSize(64, 64) << "missing/"
                                   << "missing";
    }
    void refusedBeforeWriting() {
        QFETCH(int, seconds);
        QFETCH(QSize, size);
        QFETCH(QString, folder);
        QFETCH(QString, says);
        CData data;
        AddPage(data, SolidPicture(64, 64, Qt::red), 0, QString());
        const QString dir =
            m_dir.filePath(QStringLiteral("refused-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(dir));
        VideoOptions options;
        options.size = size;
        options.frameSeconds = seconds;
        const ExportOutcome outcome = ExportVideo(data, dir + "/" + folder + "m.mp4", options);
        QCOMPARE(outcome.status, ExportOutcome::Status::Failed);
        QVERIFY2(outcome.message.contains(says), qPrintable(outcome.message));
        QVERIFY(
            QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    // Cancelled while it runs: no file, and the earlier movie as it was.
    void cancelKeepsTheEarlierMovie() {
        CData data;
        for (int i = 0; i < 40; ++i)
            AddPage(data, NoisePicture(480, 360, uint32_t(i + 1)), i, QString());
        const QString dir = m_dir.filePath("cancel");
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + "/m.gif";
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        struct : ExportProgress {
            int calls = 0;
            bool Step(int, int) override { return ++calls < 2; }
        } cancel;
        VideoOptions options;
        options.format = VideoFormat::Gif;
        options.size = QSize(480, 360);
        options.threads = 1;
        QCOMPARE(ExportVideo(data, path, options, &cancel).status,
                 ExportOutcome::Status::Cancelled);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"m.gif"});
    }
};

QTEST_MAIN(TestVideoExport)
#include "test_videoexport.moc"
