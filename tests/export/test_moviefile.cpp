// Movies written by MovieFile, read back by the real ffprobe and ffmpeg.
#include "data/cdata.h"
#include "data/picturefiles.h"
#include "data/picturestore.h"
#include "data/projectfile.h"
#include "export/moviefile.h"
#include "ffmpegtools.h"
#include "platform/aviframe.h"
#include "qtjpeg.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <sys/resource.h>

namespace {
// A picture with a gradient and a bar, different for every seed, so that a
// wrong page, a flipped row order or a swapped channel all show.
CImage picture(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(
                x, y,
                QColor(x * 180 / width + seed * 37, y * 180 / height + seed * 25, seed * 90 + 30));
    QPainter p(&image);
    p.fillRect(QRect(width / 4, height / 4, width / 3, height / 5),
               QColor(255 - seed * 60, 20, 200));
    p.end();
    CImage c;
    c.Attach(image);
    return c;
}

MovieCompressor compressor(bool mjpg) {
    return mjpg ? MovieCompressor{AviCodec::Mjpg, 90} : MovieCompressor{AviCodec::Dib, -1};
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a frame must show: the surface after drawing each page in turn.
std::vector<QImage> expectedFrames(const std::vector<CImage>& pages, int w, int h) {
    CImage surface;
    surface.Create(w, h, 24);
    std::vector<QImage> out;
    for (const CImage& page : pages) {
        if (page.GetWidth() == w) {
            // unscaled at the top-left corner; the rest stays as it was
            QPainter p(&surface.image());
            p.drawImage(0, 0, page.image());
        } else {
            surface.image() = page.image()
                                  .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_BGR888);
        }
        out.push_back(surface.image().copy());
    }
    return out;
}

// What JPEG coding alone loses on this picture, decoded by Qt's own decoder;
// a Motion JPEG frame decoded by ffmpeg may be off by that and a little more,
// its colour conversion rounding differently.
double jpegLoss(const QImage& image, int quality) {
    QByteArray bytes;
    EncodeJpegFrame(image, quality, bytes);
    return ComparePictures(QImage::fromData(bytes, "JPEG"), image).mean + 1.5;
}

// The samples of the movie's "movi" list, in order.
std::vector<QByteArray> movieSamples(const QByteArray& file) {
    std::vector<QByteArray> samples;
    qsizetype at = file.indexOf("movi");
    if (at < 0)
        return samples;
    for (at += 4; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        if (id != "00dc" && id != "00db")
            break;
        samples.push_back(file.mid(at + 8, size));
        at += 8 + size + (size & 1);
    }
    return samples;
}

const MovieStep kNoStep = MovieStep::None;
MovieStep g_failStep = kNoStep;
bool failChosenStep(MovieStep step) {
    return step == g_failStep;
}
} // namespace

class TestMovieFile : public QObject {
    Q_OBJECT
private slots:
    void init() { g_failStep = kNoStep; }
    void cleanup() { SetMovieFaultHook(nullptr); }
    void threePages_data();
    void threePages();
    void jpegFramesKeepText();
    void framesStraightFromFiles();
    void noSeconds();
    void repeatedSampleSameFile_data();
    void repeatedSampleSameFile();
    void openDmlPlayable_data();
    void openDmlPlayable();
    void openFailures_data();
    void openFailures();
    void writeFailureRemovesFile();
    void pastOneGibibyte();
};

void TestMovieFile::threePages_data() {
    QTest::addColumn<bool>("mjpg");
    QTest::newRow("DIB") << false;
    QTest::newRow("MJPG") << true;
}

// Three pages of 5 seconds: 15 frames at one a second. The first page is less
// tall than the movie (black below it), the second less tall again (the first
// page's rows show below it), the third of another width (stretched).
void TestMovieFile::threePages() {
    QFETCH(bool, mjpg);
    QTemporaryDir dir;
    const QString path = dir.filePath("three.avi");
    const int w = 62, h = 48; // rows of 186 bytes padded to 188
    const std::vector<CImage> pages = {picture(w, 40, 0), picture(w, 30, 1), picture(90, 70, 2)};
    MovieFile movie;
    QCOMPARE(movie.Open(path, w, h, compressor(mjpg)), kNoStep);
    for (const CImage& page : pages)
        QVERIFY(WriteMoviePage(movie, page, 5));
    QCOMPARE(movie.FrameCount(), 15);
    QVERIFY(movie.Close());

    const ProbedMovie probe = ProbeMovie(path);
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QVERIFY2(probe.error.isEmpty(), qPrintable(probe.error));
    QCOMPARE(probe.codec, QString(mjpg ? "mjpeg" : "rawvideo"));
    QCOMPARE(probe.codecTag, QString(mjpg ? "MJPG" : "[0][0][0][0]"));
    QCOMPARE(probe.width, w);
    QCOMPARE(probe.height, h);
    QCOMPARE(probe.frames, 15);
    QCOMPARE(probe.duration, 15.0);

    const std::vector<QImage> expected = expectedFrames(pages, w, h);
    const std::vector<QImage> frames = DecodeMovie(path, w, h);
    QCOMPARE(frames.size(), size_t(15));
    for (int i = 0; i < 15; ++i) {
        const PictureDifference d = ComparePictures(frames[size_t(i)], expected[size_t(i / 5)]);
        if (mjpg) {
            const double loss = jpegLoss(expected[size_t(i / 5)], 90);
            QVERIFY2(
                d.mean < loss,
                qPrintable(QString("frame %1: mean %2, JPEG %3").arg(i).arg(d.mean).arg(loss)));
        } else {
            QVERIFY2(d.largest == 0,
                     qPrintable(QString("frame %1 differs by %2").arg(i).arg(d.largest)));
        }
    }
    // Said without the expected frames: black below the first page, the first
    // page's rows below the second.
    QImage black(w, 8, QImage::Format_RGB888);
    black.fill(Qt::black);
    QVERIFY(ComparePictures(frames[0].copy(0, 40, w, 8), black).mean < (mjpg ? 3 : 0.001));
    QVERIFY(
        ComparePictures(frames[5].copy(0, 30, w, 10), pages[0].image().copy(0, 30, w, 10)).mean <
        (mjpg ? 4 : 0.001));
}

namespace {
// A page of a window: lines of glyph-like strokes, smoothed as text is, in a
// few inks on a light ground, the way text looks to the encoder.
CImage textPage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(250, 250, 245));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor inks[] = {Qt::black, QColor(0, 0, 190), QColor(170, 20, 20), QColor(0, 120, 0)};
    quint32 seed = 12345;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int top = 4; top + 12 < height; top += 16) {
        if ((top / 16) % 3 == 2)
            continue; // an empty line
        p.setPen(QPen(inks[(top / 16) % 4], 1.3));
        for (int left = 4; left + 7 < width; left += 8) {
            if (next() % 4 == 0)
                continue; // a space
            for (int stroke = 0; stroke < 2; ++stroke) {
                const quint32 r = next();
                const QPointF from(left + (r >> 1) % 6 + 0.5, top + (r >> 4) % 6 + 0.5);
                const QPointF to =
                    r & 1 ? from + QPointF(4, (r >> 8) % 3) : from + QPointF((r >> 8) % 3, 6);
                p.drawLine(from, to);
            }
        }
    }
    p.end();
    CImage c;
    c.Attach(image);
    return c;
}

// The peak signal-to-noise ratio of a JPEG against the page, in RGB.
double psnr(const QByteArray& jpeg, const QImage& original) {
    const QImage x = QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGB888);
    const QImage y = original.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size())
        return 0;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 3; ++i) {
            const double d = double(x.constScanLine(row)[i]) - double(y.constScanLine(row)[i]);
            sum += d * d;
        }
    const double mse = sum / (double(x.width()) * x.height() * 3);
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
}

// The samples of the movie at a quality: its first sample.
QByteArray firstSample(const CImage& page, int quality) {
    QTemporaryDir dir;
    MovieFile movie;
    const QString path = dir.filePath("m.avi");
    if (movie.Open(path, page.GetWidth(), page.GetHeight(), {AviCodec::Mjpg, quality}) != kNoStep ||
        !WriteMoviePage(movie, page, 1) || !movie.Close())
        return QByteArray();
    const std::vector<QByteArray> samples = movieSamples(readAll(path));
    return samples.empty() ? QByteArray() : samples.front();
}
} // namespace

// Frames of text at the default quality are much closer to the page (in
// PSNR) than a JPEG of the standard tables as large or larger; the quality orders size and
// error.
void TestMovieFile::jpegFramesKeepText() {
    const CImage page = textPage(480, 320);
    const QByteArray ours = firstSample(page, kDefaultMjpgQuality);
    QVERIFY(!ours.isEmpty());
    QByteArray standard;
    for (int q = 50; q <= 100 && standard.size() < ours.size(); ++q)
        standard = QtWriterJpeg(page.image(), q);
    QVERIFY(standard.size() >= ours.size());
    const double quality = psnr(ours, page.image());
    QVERIFY2(
        quality > psnr(standard, page.image()) + 0.75,
        qPrintable(
            QStringLiteral("%1 dB against %2 dB").arg(quality).arg(psnr(standard, page.image()))));
    QCOMPARE(firstSample(page, -1), ours); // the encoder's default is the dialog's
    const QByteArray finer = firstSample(page, 90), coarser = firstSample(page, 40);
    QVERIFY(finer.size() > ours.size() && psnr(finer, page.image()) > quality);
    QVERIFY(coarser.size() < ours.size() && psnr(coarser, page.image()) < quality);
}

// A guide read from its files makes the movie of the same pages held in
// memory, byte for byte. Motion JPEG frames of pages of the frame's size are
// coded from their files' rows; the store reads only the pages that are not
// (shorter, stretched) and the one a shorter page shows beneath it. A page
// whose file is cut short after its headers were read is left out.
void TestMovieFile::framesStraightFromFiles() {
    const int w = 62, h = 48;
    CData held;
    const QSize sizes[] = {{w, h}, {w, h}, {w, 30}, {w, h}, {90, 70}, {w, h}, {w, h}};
    for (int i = 0; i < 7; ++i)
        held.pages.emplace_back(picture(sizes[i].width(), sizes[i].height(), i % 4), i, QString());
    QTemporaryDir dir;
    const QString project = dir.filePath("Guide.pictra");
    QVERIFY(WriteProject(project, held).Ok());
    CData read;
    QVERIFY(ReadProject(project, read).Ok());
    const auto store = PictureStore::Create(qint64(1) << 30, std::make_shared<DiskPictureFiles>());
    QVERIFY(LoadPictures(project, read, *store));
    const QString cut = dir.filePath("Guide/Capture6.bmp");
    QVERIFY(QFile::resize(cut, QFileInfo(cut).size() - 10));

    const auto record = [&](const CData& data, const QString& path, AviCodec codec) {
        MovieFile movie;
        if (movie.Open(path, w, h, {codec, 80}) != kNoStep)
            return int64_t(-1);
        for (const CDataList& page : data.pages)
            if (!WriteMoviePage(movie, page.image, 2))
                return int64_t(-1);
        return movie.Close() ? movie.FrameCount() : int64_t(-1);
    };
    QCOMPARE(record(read, dir.filePath("read.avi"), AviCodec::Mjpg), 12);
    QCOMPARE(store->GetUsage().reads, 4); // pages 1 (beneath 2), 2, 4 and the cut-short 6
    QVERIFY(read.pages[6].image.IsNull());
    held.pages[6].image = StoredPicture();
    QCOMPARE(record(held, dir.filePath("held.avi"), AviCodec::Mjpg), 12);
    QVERIFY(readAll(dir.filePath("read.avi")) == readAll(dir.filePath("held.avi")));
    const ProbedMovie probe = ProbeMovie(dir.filePath("read.avi"));
    QVERIFY2(probe.ok && probe.error.isEmpty(), qPrintable(probe.error));
    QCOMPARE(probe.frames, 12);

    // Uncompressed frames come through the store, the same file either way.
    QCOMPARE(record(read, dir.filePath("read-dib.avi"), AviCodec::Dib), 12);
    QCOMPARE(record(held, dir.filePath("held-dib.avi"), AviCodec::Dib), 12);
    QVERIFY(readAll(dir.filePath("read-dib.avi")) == readAll(dir.filePath("held-dib.avi")));
}

// 0 seconds: the pages are stepped through, no frame is written.
void TestMovieFile::noSeconds() {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.avi");
    MovieFile movie;
    QCOMPARE(movie.Open(path, 32, 24, compressor(false)), kNoStep);
    for (int i = 0; i < 3; ++i)
        QVERIFY(WriteMoviePage(movie, picture(32, 24, i), 0));
    QVERIFY(movie.Close());
    const ProbedMovie probe = ProbeMovie(path);
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QCOMPARE(probe.frames, 0);
    QCOMPARE(probe.duration, 0.0);
    QCOMPARE(probe.width, 32);
    QVERIFY(DecodeMovie(path, 32, 24).empty());
}

void TestMovieFile::repeatedSampleSameFile_data() {
    threePages_data();
}

// Writing a page's sample five times gives the file that encoding each of the
// five frames gives; so does coding one frame at a time, as a picture budget
// smaller than a frame makes it.
void TestMovieFile::repeatedSampleSameFile() {
    QFETCH(bool, mjpg);
    QTemporaryDir dir;
    const QString once = dir.filePath("once.avi"), each = dir.filePath("each.avi");
    const std::vector<CImage> pages = {picture(42, 30, 0), picture(42, 20, 1), picture(50, 50, 2)};
    MovieFile a, b(AviWriter::kDefaultRiffLimit, 1);
    QCOMPARE(a.Open(once, 42, 30, compressor(mjpg)), kNoStep);
    QCOMPARE(b.Open(each, 42, 30, compressor(mjpg)), kNoStep);
    for (const CImage& page : pages) {
        QVERIFY(WriteMoviePage(a, page, 5));
        for (int i = 0; i < 5; ++i)
            QVERIFY(WriteMoviePage(b, page, 1));
    }
    QVERIFY(a.Close() && b.Close());
    const QByteArray x = readAll(once);
    QVERIFY(x.size() > 15 * (mjpg ? 100 : 3600));
    QVERIFY(x == readAll(each));
    if (!mjpg) {
        // The frame's rows of 126 bytes padded with zeros to 128.
        const qsizetype chunk = x.indexOf("00db");
        QVERIFY(chunk > 0);
        for (int row = 0; row < 30; ++row) {
            const qsizetype padding = chunk + 8 + row * 128 + 126;
            QCOMPARE(x.mid(padding, 2), QByteArray(2, '\0'));
        }
    }
}

void TestMovieFile::openDmlPlayable_data() {
    threePages_data();
}

// With a small RIFF size limit the movie spreads over several RIFF lists;
// ffmpeg still reads every frame, and the last one shows the last page.
void TestMovieFile::openDmlPlayable() {
    QFETCH(bool, mjpg);
    QTemporaryDir dir;
    const QString path = dir.filePath("long.avi");
    const int w = 64, h = 48;
    const int64_t limit = mjpg ? 8 * 1024 : 64 * 1024;
    MovieFile movie(limit);
    QCOMPARE(movie.Open(path, w, h, compressor(mjpg)), kNoStep);
    const std::vector<CImage> pages = {picture(w, h, 0), picture(w, h, 1), picture(w, h, 2)};
    for (const CImage& page : pages)
        QVERIFY(WriteMoviePage(movie, page, 20));
    QVERIFY(movie.Close());
    QVERIFY(QFileInfo(path).size() > 3 * limit);
    QVERIFY(readAll(path).count("AVIX") >= 3);

    const ProbedMovie probe = ProbeMovie(path);
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QVERIFY2(probe.error.isEmpty(), qPrintable(probe.error));
    QCOMPARE(probe.frames, 60);
    QCOMPARE(probe.duration, 60.0);
    const std::vector<QImage> frames = DecodeMovie(path, w, h);
    QCOMPARE(frames.size(), size_t(60));
    for (int i : {0, 19, 20, 39, 40, 59}) {
        const QImage& page = pages[size_t(i / 20)].image();
        const double mean = ComparePictures(frames[size_t(i)], page).mean;
        QVERIFY2(mean < (mjpg ? jpegLoss(page, 90) : 0.001),
                 qPrintable(QString("frame %1: mean %2").arg(i).arg(mean)));
    }
}

void TestMovieFile::openFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("forced");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("beforeFile"); // the step needs no file
    auto s = [](MovieStep m) { return int(m); };
    QTest::newRow("missing folder")
        << "no/such/m.avi" << 8 << 8 << s(kNoStep) << s(MovieStep::OpenFile) << false;
    QTest::newRow("frame too wide")
        << "m.avi" << 40000 << 8 << s(kNoStep) << s(MovieStep::CreateStream) << true;
    QTest::newRow("width 0") << "m.avi" << 0 << 8 << s(kNoStep) << s(MovieStep::MakeSurface)
                             << true;
    QTest::newRow("height 0") << "m.avi" << 8 << 0 << s(kNoStep) << s(MovieStep::MakeSurface)
                              << true;
    for (MovieStep step :
         {MovieStep::CreateStream, MovieStep::MakeCompressor, MovieStep::GetWindowDC,
          MovieStep::MakeMemoryDC, MovieStep::ReleaseWindowDC, MovieStep::MakeSurface})
        QTest::addRow("forced %d", s(step)) << "m.avi" << 8 << 8 << s(step) << s(step) << true;
    QTest::addRow("forced %d", s(MovieStep::SetFormat))
        << "m.avi" << 8 << 8 << s(MovieStep::SetFormat) << s(MovieStep::SetFormat) << false;
}

// A failing step is named, and it leaves nothing open and no file behind; a
// step that needs no file leaves an existing movie of that name as it was.
void TestMovieFile::openFailures() {
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, forced);
    QFETCH(int, expected);
    QFETCH(bool, beforeFile);
    QTemporaryDir dir;
    g_failStep = MovieStep(forced);
    SetMovieFaultHook(failChosenStep);
    MovieFile movie;
    QCOMPARE(int(movie.Open(dir.filePath(name), width, height, compressor(false))), expected);
    QVERIFY(!movie.IsOpen());
    QVERIFY(!movie.Surface());
    QVERIFY(!movie.WriteFrames(1));
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QVERIFY(!MovieStepMessage(MovieStep(expected)).isEmpty());

    if (!name.contains('/')) {
        const QString old = dir.filePath("old.avi");
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the movie of yesterday");
        file.close();
        QCOMPARE(int(movie.Open(old, width, height, compressor(false))), expected);
        if (beforeFile) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the movie of yesterday"));
        } else {
            QVERIFY(!QFileInfo::exists(old));
        }
        QFile::remove(old);
    }
    // The same object opens a movie afterwards.
    SetMovieFaultHook(nullptr);
    QCOMPARE(movie.Open(dir.filePath("ok.avi"), 8, 8, compressor(false)), kNoStep);
    QVERIFY(movie.Close());
}

// A disk that fills up: the header cannot be written to /dev/full, and a
// movie that hits the file size limit halfway is reported and removed.
void TestMovieFile::writeFailureRemovesFile() {
    MovieFile full;
    QCOMPARE(full.Open("/dev/full", 8, 8, compressor(false)), MovieStep::SetFormat);
    QVERIFY(QFileInfo::exists("/dev/full"));

    QTemporaryDir dir;
    const QString path = dir.filePath("m.avi");
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 200 * 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    MovieFile movie;
    const MovieStep opened = movie.Open(path, 100, 100, compressor(false));
    bool wrote = opened == kNoStep;
    int pages = 0;
    while (wrote && pages < 20 && WriteMoviePage(movie, picture(100, 100, pages), 2))
        ++pages;
    const bool closed = movie.Close();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(opened, kNoStep);
    QCOMPARE(pages, 3); // 30 KB a frame: the fourth page does not fit
    QVERIFY(!closed);
    QCOMPARE(movie.Error(), FileCause::diskFull);
    QVERIFY(!QFileInfo::exists(path));
}

namespace {
// A flat picture of the given colour with a bar, quick to make at full size.
CImage flatPicture(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_BGR888);
    image.fill(colour);
    QPainter p(&image);
    p.fillRect(QRect(width / 5, height / 3, width / 2, height / 7), colour.darker(300));
    p.end();
    CImage c;
    c.Attach(image);
    return c;
}
} // namespace

// A real uncompressed movie of more than 1 GiB, written with the default RIFF
// limit: 192 full-HD frames of 6.2 MB, the last 64 of them one page whose
// repeats run on past the first RIFF list into an "AVIX" list. ffprobe decodes
// every frame to the end, and frames on both sides of each page's start and
// the last one show the right page. It needs about 1.2 GB in the temporary
// folder and takes about two seconds, under the sanitizers too (the bytes are
// moved by the kernel and by ffmpeg, neither of them instrumented), so it is
// never skipped.
void TestMovieFile::pastOneGibibyte() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("big.avi");
    const int w = 1920, h = 1080, seconds = 64;
    const std::vector<CImage> pages = {flatPicture(w, h, QColor(200, 40, 10)),
                                       flatPicture(w, h, QColor(10, 180, 60)),
                                       flatPicture(w, h, QColor(30, 90, 220))};
    {
        MovieFile movie;
        QCOMPARE(movie.Open(path, w, h, compressor(false)), kNoStep);
        for (const CImage& page : pages)
            QVERIFY(WriteMoviePage(movie, page, seconds));
        QVERIFY(movie.Close());
    }
    const qint64 size = QFileInfo(path).size();
    QVERIFY2(size > (qint64(1) << 30), qPrintable(QString::number(size)));
    {
        // The second RIFF list follows the first, which stays within 1 GiB.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(8);
        QCOMPARE(head.left(4), QByteArray("RIFF"));
        const qint64 first = 8 + qFromLittleEndian<quint32>(head.constData() + 4);
        QVERIFY(first <= (qint64(1) << 30));
        QVERIFY(f.seek(first));
        const QByteArray next = f.read(12);
        QCOMPARE(next.left(4), QByteArray("RIFF"));
        QCOMPARE(next.mid(8), QByteArray("AVIX"));
    }

    const ProbedMovie probe = ProbeMovie(path);
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QVERIFY2(probe.error.isEmpty(), qPrintable(probe.error));
    QCOMPARE(probe.codec, QString("rawvideo"));
    QCOMPARE(probe.frames, 3 * seconds);
    QCOMPARE(probe.duration, 3.0 * seconds);

    // The chosen frames only, decoded in one pass through the whole file.
    const std::vector<int> chosen = {0, 63, 64, 127, 128, 3 * seconds - 1};
    QStringList terms;
    for (int n : chosen)
        terms << QStringLiteral("eq(n\\,%1)").arg(n);
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-i", path, "-vf", "select=" + terms.join('+'), "-fps_mode",
                       "passthrough", "-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
    QVERIFY(p.waitForFinished(300000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray frames = p.readAllStandardOutput();
    const qsizetype frameBytes = qsizetype(w) * h * 3;
    QCOMPARE(frames.size(), frameBytes * qsizetype(chosen.size()));
    for (size_t i = 0; i < chosen.size(); ++i) {
        const QImage& page = pages[size_t(chosen[i] / seconds)].image();
        const QByteArrayView frame = QByteArrayView(frames).sliced(qsizetype(i) * frameBytes);
        bool same = true;
        for (int y = 0; same && y < h; ++y)
            same = frame.sliced(qsizetype(y) * w * 3, w * 3) ==
                   QByteArrayView(page.constScanLine(y), w * 3);
        QVERIFY2(same, qPrintable(QString("frame %1").arg(chosen[i])));
    }
}

QTEST_GUILESS_MAIN(TestMovieFile)
#include "test_moviefile.moc"
