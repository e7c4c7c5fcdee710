// Records a guide of 100 full-HD pages at 5 seconds each as an uncompressed
// and as a Motion JPEG movie, beside ffmpeg making the same movies from the
// same pictures (rawvideo and its mjpeg encoder) and beside cat copying as
// many bytes as the uncompressed movie holds.
//
//   bench_avi [FOLDER] [PAGES] [SECONDS]   (default: a temporary folder, 100, 5)
#include "benchtools.h"
#include "data/cdata.h"
#include "export/moviefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Pages that look a little like screenshots: flat areas, text-like stripes
// and a gradient, different on every page.
std::vector<CImage> makePages(int pages) {
    std::vector<CImage> out;
    for (int n = 0; n < pages; ++n) {
        CImage image;
        if (!image.Create(kWidth, kHeight))
            std::abort();
        for (int y = 0; y < kHeight; ++y) {
            uchar* row = image.GetBits() + y * image.GetPitch();
            for (int x = 0; x < kWidth; ++x) {
                const bool text = (y / 12) % 3 == 0 && ((x + n * 13) / 7) % 5 != 0 && x > 200;
                const uchar v = text ? uchar(30) : uchar(200 + ((x + y + n * 5) >> 5) % 40);
                row[3 * x] = v;
                row[3 * x + 1] = text ? v : uchar(v - (y >> 4) % 30);
                row[3 * x + 2] = uchar(v - n % 50);
            }
        }
        out.push_back(std::move(image));
    }
    return out;
}

// Every run starts with the page cache written back, so that no run pays for
// the one before; of the runs of one kind the best counts.
constexpr int kRuns = 3;
// The uncompressed movie and its copy are quick and vary most from run to run.
constexpr int kDibRuns = 6;
void settle() {
    ::sync();
}
// The best of kRuns runs; each run's output is removed after it.
double best(const std::function<double()>& run, const QString& output) {
    double fastest = -1;
    for (int i = 0; i < kRuns; ++i) {
        const double t = run();
        if (t > 0 && (fastest < 0 || t < fastest))
            fastest = t;
        if (i + 1 < kRuns)
            QFile::remove(output);
    }
    return fastest;
}

double megabytes(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

double record(const std::vector<CImage>& pages, const QString& path, MovieCompressor compressor,
              int frameSeconds) {
    settle();
    QElapsedTimer t;
    t.start();
    MovieFile movie;
    if (movie.Open(path, kWidth, kHeight, compressor) != MovieStep::None)
        std::abort();
    for (const CImage& page : pages)
        if (!WriteMoviePage(movie, page, frameSeconds))
            std::abort();
    if (!movie.Close())
        std::abort();
    return Seconds(t);
}

// A program's run, started with the page cache written back.
double timeRun(const QString& program, const QStringList& args, QByteArray* output = nullptr) {
    settle();
    return TimeRun(program, args, {}, output);
}

// Frames ffprobe finds in the movie's index, to show it reads to the end.
int probeFrames(const QString& path) {
    QByteArray out;
    if (timeRun("ffprobe",
                {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                 "stream=nb_read_packets", "-of", "csv=p=0", path},
                &out) < 0)
        return -1;
    return out.trimmed().toInt();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    std::optional<QTemporaryDir> temp;
    const QString folder = BenchFolder(args.value(1), temp);
    const int pageCount = args.value(2, QStringLiteral("100")).toInt();
    const int frameSeconds = args.value(3, QStringLiteral("5")).toInt();
    std::printf("guide: %d pages of %dx%d, %d seconds each (%d frames)\n", pageCount, kWidth,
                kHeight, frameSeconds, pageCount * frameSeconds);
    const std::vector<CImage> pages = makePages(pageCount);

    const bool haveFfmpeg = !QStandardPaths::findExecutable("ffmpeg").isEmpty();
    if (haveFfmpeg) {
        // The same pictures as files for ffmpeg, numbered from 0.
        for (int i = 0; i < pageCount; ++i)
            if (!pages[size_t(i)].image().save(folder + QStringLiteral("/page%1.ppm").arg(i),
                                               "PPM"))
                std::abort();
    }
    // ffmpeg shows each picture for frameSeconds at one frame a second: it
    // repeats and encodes each one frameSeconds times.
    const QStringList ffmpegInput = {"-v",
                                     "error",
                                     "-y",
                                     "-framerate",
                                     QStringLiteral("1/%1").arg(frameSeconds),
                                     "-i",
                                     folder + "/page%d.ppm",
                                     "-vf",
                                     "fps=1"};

    // Uncompressed frames, each run beside a cat of the bytes it wrote. Both
    // start with the page cache written back and no output of the other kind
    // left behind, and they take turns going first, so that neither always
    // runs in the wake of the other (freed or still dirty pages). The file
    // read by cat is in the page cache, as the pages are in memory for us.
    const QString dib = folder + "/dib.avi";
    const QString copy = folder + "/copy.avi";
    const auto recordDib = [&] {
        QFile::remove(dib);
        return record(pages, dib, MovieCompressor{AviCodec::Dib, -1}, frameSeconds);
    };
    const auto catDib = [&] {
        QFile::remove(copy);
        const double c = timeRun("sh", {"-c", "cat \"$1\" > \"$2\"", "sh", dib, copy});
        QFile::remove(copy);
        return c;
    };
    double ours = recordDib(), cat = -1;
    for (int i = 0; i < kDibRuns; ++i) {
        const bool catFirst = i % 2 == 0;
        const double c1 = catFirst ? catDib() : -1;
        const double o = recordDib();
        const double c = catFirst ? c1 : catDib();
        ours = std::min(ours, o);
        if (c > 0)
            cat = cat < 0 ? c : std::min(cat, c);
    }
    const qint64 dibBytes = QFileInfo(dib).size();
    std::printf("DIB:  %.3f s, %.0f MB, %.0f MB/s; ffprobe counts %d frames\n", ours,
                megabytes(dibBytes), megabytes(dibBytes) / ours, probeFrames(dib));
    if (cat > 0)
        std::printf("      cat of the same bytes: %.3f s, %.0f MB/s; ours %.2fx of it "
                    "(goal at most 1.3x)\n",
                    cat, megabytes(dibBytes) / cat, ours / cat);
    QFile::remove(dib);
    if (haveFfmpeg) {
        const QString raw = folder + "/ffmpeg-raw.avi";
        const double ff = best(
            [&] {
                return timeRun("ffmpeg", ffmpegInput + QStringList{"-c:v", "rawvideo", "-pix_fmt",
                                                                   "bgr24", raw});
            },
            raw);
        if (ff > 0)
            std::printf("      ffmpeg rawvideo: %.3f s; ours %.2fx of it\n", ff, ours / ff);
        QFile::remove(raw);
    }

    // Motion JPEG at the quality the compressor choice starts from.
    const QString mjpg = folder + "/mjpg.avi";
    const double oursJ = best(
        [&] {
            return record(pages, mjpg, MovieCompressor{AviCodec::Mjpg, kDefaultMjpgQuality},
                          frameSeconds);
        },
        mjpg);
    const qint64 mjpgBytes = QFileInfo(mjpg).size();
    std::printf("MJPG: %.3f s, %.0f MB, %.0f MB/s, %.1f ms a page; ffprobe counts %d frames\n",
                oursJ, megabytes(mjpgBytes), megabytes(mjpgBytes) / oursJ, 1000 * oursJ / pageCount,
                probeFrames(mjpg));
    QFile::remove(mjpg);
    if (haveFfmpeg) {
        const QString ffm = folder + "/ffmpeg-mjpeg.avi";
        const double ff = best(
            [&] {
                return timeRun("ffmpeg",
                               ffmpegInput + QStringList{"-c:v", "mjpeg", "-q:v", "4", ffm});
            },
            ffm);
        if (ff > 0)
            std::printf("      ffmpeg mjpeg: %.3f s, %.0f MB; ours %.2fx of it (goal at most "
                        "0.3x)\n",
                        ff, megabytes(QFileInfo(ffm).size()), oursJ / ff);
        QFile::remove(ffm);
    } else {
        std::printf("ffmpeg: not installed\n");
    }
    for (int i = 0; i < pageCount; ++i)
        QFile::remove(folder + QStringLiteral("/page%1.ppm").arg(i));
    return 0;
}
