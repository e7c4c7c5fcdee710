// The MP4, WebM and GIF movies read back with the real ffprobe and ffmpeg:
// codec, size, one frame a page at its time, the whole length, and each
// decoded frame showing its page letterboxed (within the codec's error).
#include "data/cdata.h"
#include "export/exportpages.h"
#include "export/videoexport.h"
#include "ffmpegtools.h"
#include "guidefixture.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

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

    // Pages encoded in runs side by side join into one stream: every frame
    // decodes to its page at its time, each run opening with a key frame.
    void runsJoinIntoOneStream_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("mp4") << int(VideoFormat::Mp4);
        QTest::newRow("webm") << int(VideoFormat::WebM);
    }
    void runsJoinIntoOneStream() {
        QFETCH(int, format);
        CData data;
        const int pages = 12;
        for (int i = 0; i < pages; ++i)
            AddPage(data, SolidPicture(64, 48, QColor::fromHsv(i * 30, 255, 220)), i, QString());
        const QString path = m_dir.filePath("runs." + VideoExtension(VideoFormat(format)));
        VideoOptions options;
        options.format = VideoFormat(format);
        options.size = QSize(64, 48);
        options.frameSeconds = 3;
        options.threads = 4; // two encoders of two threads: two runs of six pages
        QVERIFY(ExportVideo(data, path, options).Ok());
        const QStringList frames = probe({"-select_streams", "v:0", "-show_entries",
                                          "frame=pts_time,key_frame", "-of", "csv=p=0", path})
                                       .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(frames.size(), pages);
        for (int i = 0; i < pages; ++i) {
            const QStringList f = frames[i].split(u',');
            QVERIFY2(std::abs(f.value(1).toDouble() - 3.0 * i) < 0.02, qPrintable(frames[i]));
            if (i % 6 == 0)
                QCOMPARE(f.value(0), QStringLiteral("1"));
        }
        const std::vector<QImage> decoded = DecodeMovie(path, 64, 48);
        QCOMPARE(int(decoded.size()), pages);
        for (int i = 0; i < pages; ++i) {
            const QImage expected =
                letterboxed(data.pages[size_t(i)].image.Pixels(), QSize(64, 48), true);
            QVERIFY2(ComparePictures(decoded[size_t(i)], expected).mean < 6,
                     qPrintable(QString::number(i)));
        }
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
