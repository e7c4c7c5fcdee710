// The exports of the screenshot-like corpus (bench_corpus) at the codec's
// limit, in one run with every contender taking its turn in each round:
//
// - the HTML export (pictra --export) on all cores beside
//   xargs -P<cores> cjpeg over the same pictures as PPM files;
// - the HTML export on one core beside a plain libjpeg loop in one process
//   (read each BMP's rows into one buffer, hand them to libjpeg, write the
//   file): the codec's own limit;
// - the Motion JPEG movie (pictra --export OUT.avi --codec mjpg) beside
//   ffmpeg -threads <cores> making the same movie with its mjpeg encoder at
//   the quality whose file size is nearest to ours;
// then the peak memory of pictra --export in every format for the guides of
// 10, 100 and 500 pages (beside ffmpeg making the MP4 and WebM movies with our
// encoders' options, and the size and PSNR of those movies of 100 pages), and
// the PSNR of both Motion JPEG movies against the pages (ffmpeg's psnr
// filter, in RGB), ffmpeg's at our file size found between its qualities.
//
//   bench_export [CORPUS] [PAGES] [ROUNDS] [--html]   (default: bench/out/corpus, 100, 3)
//   bench_export --memory [CORPUS [PICTRA]]  the peak memory table alone (of
//                                            another build's pictra when given)
//
// With --html only the HTML contenders run (the first two pairs), in a few
// seconds rather than minutes.
// The corpus is made first when it is missing. Medians of the rounds are
// shown; the machine should be quiet, since all of this is bound by memory.
#include "benchtools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include <jpeglib.h>

namespace {
// The plain libjpeg loop: each 24-bit BMP read into one buffer used for all
// of them, its rows handed to libjpeg in the file's order as BGR, quality 75.
int plainLoop(const QString& folder, int count, const QString& out) {
    jpeg_compress_struct c{};
    jpeg_error_mgr e{};
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    std::vector<unsigned char> pixels;
    std::vector<JSAMPROW> rows;
    for (int i = 0; i < count; ++i) {
        const QByteArray in = QFile::encodeName(folder + QStringLiteral("/Capture%1.bmp").arg(i));
        const int fd = ::open(in.constData(), O_RDONLY);
        unsigned char h[54];
        if (fd < 0 || ::pread(fd, h, sizeof h, 0) != ssize_t(sizeof h))
            return 1;
        const auto u32 = [&](int at) {
            return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 |
                   uint32_t(h[at + 3]) << 24;
        };
        const int width = int(u32(18));
        const int height = int32_t(u32(22));
        const int rowsCount = std::abs(height);
        const size_t pitch = (size_t(width) * 3 + 3) & ~size_t(3);
        pixels.resize(pitch * size_t(rowsCount));
        if (::pread(fd, pixels.data(), pixels.size(), off_t(u32(10))) != ssize_t(pixels.size()))
            return 1;
        ::close(fd);
        rows.resize(size_t(rowsCount));
        for (int y = 0; y < rowsCount; ++y)
            rows[size_t(y)] = pixels.data() + pitch * size_t(height < 0 ? y : rowsCount - 1 - y);
        FILE* f = std::fopen(QFile::encodeName(out + QStringLiteral("/image%1.jpg").arg(i)), "wb");
        if (!f)
            return 1;
        jpeg_stdio_dest(&c, f);
        c.image_width = JDIMENSION(width);
        c.image_height = JDIMENSION(rowsCount);
        c.input_components = 3;
        c.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 75, TRUE);
        jpeg_start_compress(&c, TRUE);
        jpeg_write_scanlines(&c, rows.data(), JDIMENSION(rowsCount));
        jpeg_finish_compress(&c);
        std::fclose(f);
    }
    jpeg_destroy_compress(&c);
    return 0;
}

// The system's load averages as /proc/loadavg gives them (1, 5 and 15
// minutes), for the figures to be read against; empty when unknown.
QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() < 3 ? QString()
                             : QString::fromLatin1(fields[0] + ' ' + fields[1] + ' ' + fields[2]);
}

double median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double mib(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

qint64 folderBytes(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

// The average PSNR in RGB of a movie against the guide's pages, each shown
// `seconds` frames, as ffmpeg's psnr filter measures it; negative on failure.
double moviePsnr(const QString& movie, const QString& pictures, int seconds) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-v", "info", "-nostats", "-i", movie, "-framerate",
             QStringLiteral("1/%1").arg(seconds), "-start_number", "0", "-i",
             pictures + QStringLiteral("/Capture%d.bmp"), "-filter_complex",
             "[0:v]format=gbrp[a];[1:v]fps=1,format=gbrp[b];[a][b]psnr", "-f", "null", "-"});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    static const QRegularExpression average(QStringLiteral("PSNR .* average:([0-9.]+|inf)"));
    const auto m = average.match(QString::fromUtf8(p.readAllStandardError()));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

struct Contender {
    Contender(const char* n, std::function<double(long&)> r) : name(n), run(std::move(r)) {}
    const char* name;
    std::function<double(long&)> run; // one timed run: seconds (negative on failure), peak KiB
    std::vector<double> seconds;
    std::vector<double> cpu; // user and system seconds of the run and its children
    long peakKb = 0;
};

// User and system seconds of this process's children that have ended.
double childrenCpu() {
    rusage u{};
    if (::getrusage(RUSAGE_CHILDREN, &u) != 0)
        return 0;
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
// The peak memory and time of pictra --export of the guides of 10, 100 and
// 500 pages in every format, into out.
void printMemoryTable(const QString& pictra, const QString& corpus, const QString& out) {
    // Peak memory of the exports of each guide, every format: flat when it
    // does not grow with the pages.
    struct Format {
        const char* name;
        const char* file;
        QStringList options;
    };
    const Format formats[] = {
        {"HTML", "html/guide.html", {}},
        {"Motion JPEG", "guide.avi", {"--codec", "mjpg"}},
        {"HTML, one file", "guide-single.html", {"--single-file"}},
        {"Markdown", "guide.md", {}},
        {"PDF", "guide.pdf", {}},
        {"ODT", "guide.odt", {}},
        {"MP4", "guide.mp4", {}},
        {"WebM", "guide.webm", {}},
        {"GIF", "guide.gif", {}},
    };
    QStringList quality;
    std::printf("\npeak memory of pictra --export (MiB, seconds):\n%-16s", "");
    const int guides[] = {10, 100, 500};
    for (int n : guides)
        std::printf("  %4d pages      ", n);
    std::printf("\n");
    // One row: the peak and seconds of run(pages, file) for each guide.
    const auto row = [&](const char* name, const char* fileName,
                         const std::function<double(int, const QString&, long&)>& run) {
        std::printf("%-16s", name);
        for (int n : guides) {
            const QString file = out + u'/' + QLatin1String(fileName);
            QFile::remove(file);
            long kb = 0;
            const double s = run(n, file, kb);
            if (s < 0)
                std::printf("  %16s", "failed");
            else
                std::printf("  %6.0f (%6.2f s)", double(kb) / 1024, s);
            std::fflush(stdout);
            // The size and quality of the movies of 100 pages (a frame a page,
            // 5 s each).
            if (s >= 0 && n == 100 &&
                (file.endsWith(QLatin1String(".mp4")) || file.endsWith(QLatin1String(".webm"))))
                quality.push_back(
                    QStringLiteral("%1 of 100 pages: %2 MiB, PSNR %3 dB")
                        .arg(QLatin1String(name))
                        .arg(double(QFileInfo(file).size()) / (1 << 20), 0, 'f', 1)
                        .arg(moviePsnr(file, corpus + QStringLiteral("/Guide100"), 5), 0, 'f', 2));
            QFile::remove(file);
        }
        std::printf("\n");
    };
    for (const Format& f : formats)
        row(f.name, f.file, [&](int n, const QString& file, long& kb) {
            const QString g = corpus + QStringLiteral("/Guide%1.pictra").arg(n);
            return TimeRunPeak(pictra, QStringList{"--export", file, g} + f.options, {}, kb, -1, {},
                               true);
        });
    // The rival: ffmpeg making the same movies from the pages' files, with
    // the encoders and options of ours, on every core.
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        return;
    const struct {
        const char* name;
        const char* file;
        QStringList options;
    } rivals[] = {
        {"ffmpeg MP4",
         "ffmpeg.mp4",
         {"-c:v", "libx264", "-preset", "veryfast", "-tune", "stillimage", "-qp", "20", "-bf", "0",
          "-x264-params", "subme=0:weightp=0:scenecut=0:sync-lookahead=0"}},
        {"ffmpeg WebM",
         "ffmpeg.webm",
         {"-c:v", "libvpx-vp9", "-deadline", "good", "-cpu-used", "5", "-row-mt", "1", "-crf", "30",
          "-b:v", "0"}},
    };
    for (const auto& r : rivals)
        row(r.name, r.file, [&](int n, const QString& file, long& kb) {
            return TimeRunPeak(QStringLiteral("ffmpeg"),
                               QStringList{"-v", "error", "-y", "-framerate", "1/5",
                                           "-start_number", "0", "-i",
                                           corpus + QStringLiteral("/Guide%1/Capture%d.bmp").arg(n),
                                           "-pix_fmt", "yuv420p"} +
                                   r.options + QStringList{file},
                               {}, kb);
        });
    for (const QString& line : quality)
        std::printf("%s\n", qPrintable(line));
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && QByteArray(argv[1]) == "--plain-loop")
        return plainLoop(QFile::decodeName(argv[2]), QByteArray(argv[3]).toInt(),
                         QFile::decodeName(argv[4]));
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool memoryOnly = args.size() > 1 && args[1] == QLatin1String("--memory");
    if (memoryOnly)
        args.removeAt(1);
    const bool htmlOnly = args.removeAll(QStringLiteral("--html")) > 0;
    const QString bin = QCoreApplication::applicationDirPath();
    const QString corpus =
        QFileInfo(args.value(1, bin + QStringLiteral("/out/corpus"))).absoluteFilePath();
    const int pages = args.value(2, QStringLiteral("100")).toInt();
    const int rounds = std::max(1, args.value(3, QStringLiteral("3")).toInt());
    const int cores = QThread::idealThreadCount();
    const QString pictra = QFileInfo(bin + QStringLiteral("/../pictra")).absoluteFilePath();
    const QString guide = corpus + QStringLiteral("/Guide%1.pictra").arg(pages);
    const QString pictures = corpus + QStringLiteral("/Guide%1").arg(pages);
    if (!QFileInfo::exists(corpus + QStringLiteral("/Guide500.pictra")) &&
        TimeRun(bin + QStringLiteral("/bench_corpus"), {corpus}) < 0) {
        std::fprintf(stderr, "cannot make the corpus in %s\n", qPrintable(corpus));
        return 1;
    }
    if (memoryOnly) {
        const QString out = corpus + QStringLiteral("/out");
        QDir().mkpath(out + QStringLiteral("/html"));
        // Another build's pictra may be given to compare with.
        const QString other = args.size() > 2 ? QFileInfo(args[2]).absoluteFilePath() : pictra;
        std::printf("corpus: %s, %d cores, %s, load average %s\n", qPrintable(corpus), cores,
                    qPrintable(other), qPrintable(loadAverage()));
        printMemoryTable(other, corpus, out);
        std::printf("load average after the table: %s\n", qPrintable(loadAverage()));
        QDir(out).removeRecursively();
        return 0;
    }
    if (!QFileInfo::exists(guide)) {
        std::fprintf(stderr, "no guide of %d pages in %s (10, 100 or 500)\n", pages,
                     qPrintable(corpus));
        return 1;
    }
    const QString out = corpus + QStringLiteral("/out");
    QDir(out).removeRecursively();
    for (const char* sub : {"html", "cjpeg", "plain", "ppm"})
        QDir().mkpath(out + u'/' + QLatin1String(sub));

    // The pages as PPM files for cjpeg, and its list of output and input.
    // Pages that are one file (hard links) get one PPM file, linked too.
    QByteArray list;
    std::map<ino_t, QString> made;
    for (int i = 0; i < pages; ++i) {
        const QString ppm = out + QStringLiteral("/ppm/page%1.ppm").arg(i);
        const QString bmp = pictures + QStringLiteral("/Capture%1.bmp").arg(i);
        struct stat st {};
        if (::stat(QFile::encodeName(bmp).constData(), &st) != 0)
            return 1;
        if (const auto it = made.find(st.st_ino); it != made.end()) {
            if (::link(QFile::encodeName(it->second).constData(),
                       QFile::encodeName(ppm).constData()) != 0)
                return 1;
        } else {
            QImage page(bmp);
            if (page.isNull() || !page.save(ppm, "PPM"))
                return 1;
            made[st.st_ino] = ppm;
        }
        list += QFile::encodeName(out + QStringLiteral("/cjpeg/image%1.jpg").arg(i)) + ' ' +
                QFile::encodeName(ppm) + '\n';
    }
    const QString listFile = out + QStringLiteral("/cjpeg.list");
    {
        QFile f(listFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(list) != list.size())
            return 1;
    }
    const int seconds = 5; // the guides' seconds per page
    const int lastCpu = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        int last = 0;
        if (::sched_getaffinity(0, sizeof set, &set) == 0)
            for (int c = 0; c < CPU_SETSIZE; ++c)
                if (CPU_ISSET(c, &set))
                    last = c;
        return last;
    }();
    const bool haveFfmpeg =
        !htmlOnly && !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
    const bool haveCjpeg = !QStandardPaths::findExecutable(QStringLiteral("cjpeg")).isEmpty();

    // ffmpeg's mjpeg at its qualities: size and PSNR, to find its PSNR at our
    // size and the quality to time it at.
    const QString ours = out + QStringLiteral("/ours.avi");
    long ignored = 0;
    if (!htmlOnly && TimeRunPeak(pictra, {"--export", ours, guide, "--codec", "mjpg"}, {}, ignored,
                                 -1, {}, true) < 0)
        return 1;
    const qint64 ourBytes = QFileInfo(ours).size();
    const double ourPsnr = haveFfmpeg ? moviePsnr(ours, pictures, seconds) : -1;
    const auto ffmpegArgs = [&](int q, const QString& movie) {
        return QStringList{"-v",
                           "error",
                           "-y",
                           "-framerate",
                           QStringLiteral("1/%1").arg(seconds),
                           "-start_number",
                           "0",
                           "-i",
                           pictures + QStringLiteral("/Capture%d.bmp"),
                           "-vf",
                           "fps=1",
                           "-c:v",
                           "mjpeg",
                           "-q:v",
                           QString::number(q),
                           "-threads",
                           QString::number(cores),
                           movie};
    };
    struct Point {
        int q;
        qint64 bytes;
        double psnr;
    };
    std::vector<Point> curve;
    int timedQ = 4;
    if (haveFfmpeg) {
        for (int q : {2, 3, 4, 5, 6, 8}) {
            const QString movie = out + QStringLiteral("/ffmpeg-q%1.avi").arg(q);
            if (TimeRunPeak(QStringLiteral("ffmpeg"), ffmpegArgs(q, movie), {}, ignored) < 0)
                return 1;
            curve.push_back({q, QFileInfo(movie).size(), moviePsnr(movie, pictures, seconds)});
            QFile::remove(movie);
        }
        timedQ = std::min_element(curve.begin(), curve.end(), [&](const Point& a, const Point& b) {
                     return std::abs(std::log(double(a.bytes) / ourBytes)) <
                            std::abs(std::log(double(b.bytes) / ourBytes));
                 })->q;
    }

    const QString html = out + QStringLiteral("/html/guide.html");
    const QString plainOut = out + QStringLiteral("/plain");
    const QString self = QCoreApplication::applicationFilePath();
    const QString ffmpegMovie = out + QStringLiteral("/ffmpeg.avi");
    std::vector<Contender> contenders;
    contenders.push_back(
        {"HTML export, all cores", [&](long& kb) {
             return TimeRunPeak(pictra, {"--export", html, guide}, {}, kb, -1, {}, true);
         }});
    if (haveCjpeg)
        contenders.push_back({"xargs -P cjpeg", [&](long& kb) {
                                  return TimeRunPeak(QStringLiteral("xargs"),
                                                     {QStringLiteral("-P%1").arg(cores), "-n2",
                                                      "cjpeg", "-quality", "75", "-outfile"},
                                                     {}, kb, -1, listFile);
                              }});
    contenders.push_back(
        {"HTML export, one core", [&](long& kb) {
             return TimeRunPeak(pictra, {"--export", html, guide}, {}, kb, lastCpu, {}, true);
         }});
    contenders.push_back(
        {"plain libjpeg loop, one core", [&](long& kb) {
             return TimeRunPeak(self, {"--plain-loop", pictures, QString::number(pages), plainOut},
                                {}, kb, lastCpu);
         }});
    if (!htmlOnly)
        contenders.push_back({"Motion JPEG movie", [&](long& kb) {
                                  QFile::remove(ours);
                                  return TimeRunPeak(pictra,
                                                     {"--export", ours, guide, "--codec", "mjpg"},
                                                     {}, kb, -1, {}, true);
                              }});
    if (haveFfmpeg)
        contenders.push_back({"ffmpeg mjpeg", [&](long& kb) {
                                  QFile::remove(ffmpegMovie);
                                  return TimeRunPeak(QStringLiteral("ffmpeg"),
                                                     ffmpegArgs(timedQ, ffmpegMovie), {}, kb);
                              }});

    std::printf("corpus: %s, guide of %d pages of 1920x1080, %d cores (pinned runs on cpu %d), "
                "%d rounds, load average %s\n",
                qPrintable(corpus), pages, cores, lastCpu, rounds, qPrintable(loadAverage()));
    for (int r = 0; r < rounds; ++r) {
        // Each round starts with another contender, so that none always runs
        // in the wake of the same one.
        for (size_t k = 0; k < contenders.size(); ++k) {
            Contender& c = contenders[(k + size_t(r)) % contenders.size()];
            ::sync();
            long kb = 0;
            const double before = childrenCpu();
            const double s = c.run(kb);
            if (s < 0) {
                std::fprintf(stderr, "%s failed\n", c.name);
                return 1;
            }
            c.seconds.push_back(s);
            c.cpu.push_back(childrenCpu() - before);
            c.peakKb = std::max(c.peakKb, kb);
        }
    }
    std::map<std::string, double> m, cpu;
    for (const Contender& c : contenders) {
        m[c.name] = median(c.seconds);
        cpu[c.name] = median(c.cpu);
        std::printf("%-30s %7.3f s (median), CPU %7.3f s, peak %6.0f MiB\n", c.name, m[c.name],
                    cpu[c.name], double(c.peakKb) / 1024);
    }
    if (haveCjpeg)
        std::printf("HTML all cores / xargs cjpeg:          %.2fx (goal at most 0.7x)\n",
                    m["HTML export, all cores"] / m["xargs -P cjpeg"]);
    std::printf("HTML one core / plain libjpeg loop:    %.2fx (goal at most 1.15x)\n",
                m["HTML export, one core"] / m["plain libjpeg loop, one core"]);
    // On a busy machine a pinned run waits for its core: its CPU time is
    // what it would take on a quiet one.
    std::printf("  the same in CPU time:                %.2fx\n",
                cpu["HTML export, one core"] / cpu["plain libjpeg loop, one core"]);
    if (haveFfmpeg)
        std::printf("Motion JPEG / ffmpeg -threads %d (q %d): %.2fx (goal at most 0.1x)\n", cores,
                    timedQ, m["Motion JPEG movie"] / m["ffmpeg mjpeg"]);
    std::printf("HTML pictures: ours %.1f MiB, cjpeg %.1f MiB, plain loop %.1f MiB\n",
                mib(double(folderBytes(out + QStringLiteral("/html/images")))),
                mib(double(folderBytes(out + QStringLiteral("/cjpeg")))),
                mib(double(folderBytes(plainOut))));
    std::printf("load average after the rounds: %s\n", qPrintable(loadAverage()));

    // Quality at equal size.
    if (haveFfmpeg) {
        std::printf("\nMotion JPEG, %d frames: ours %.1f MiB, PSNR %.2f dB\n", pages * seconds,
                    mib(double(ourBytes)), ourPsnr);
        for (const Point& p : curve)
            std::printf("  ffmpeg -q:v %d: %7.1f MiB, PSNR %.2f dB\n", p.q, mib(double(p.bytes)),
                        p.psnr);
        // ffmpeg's PSNR at a size between two of its qualities whose sizes
        // enclose it, linear in the logarithm of the size; negative outside.
        const auto ffmpegAt = [&](qint64 bytes) {
            for (size_t i = 0; i + 1 < curve.size(); ++i) {
                const Point& a = curve[i]; // larger
                const Point& b = curve[i + 1];
                if (bytes <= a.bytes && bytes >= b.bytes) {
                    const double t = std::log(double(a.bytes) / double(bytes)) /
                                     std::log(double(a.bytes) / double(b.bytes));
                    return a.psnr + t * (b.psnr - a.psnr);
                }
            }
            return -1.0;
        };
        if (const double at = ffmpegAt(ourBytes); at >= 0)
            std::printf("  ffmpeg at our size: PSNR %.2f dB; ours %+.2f dB\n", at, ourPsnr - at);
        // Our other qualities against ffmpeg at the same size: where the
        // default stands on both curves.
        for (int q : {50, 65, 85, 90}) {
            const QString movie = out + QStringLiteral("/ours-q%1.avi").arg(q);
            if (TimeRunPeak(
                    pictra,
                    {"--export", movie, guide, "--codec", "mjpg", "--quality", QString::number(q)},
                    {}, ignored, -1, {}, true) < 0)
                return 1;
            const qint64 bytes = QFileInfo(movie).size();
            const double psnr = moviePsnr(movie, pictures, seconds);
            const double at = ffmpegAt(bytes);
            std::printf("  ours --quality %d: %7.1f MiB, PSNR %.2f dB", q, mib(double(bytes)),
                        psnr);
            if (at >= 0)
                std::printf("; ffmpeg at this size %.2f dB, ours %+.2f dB", at, psnr - at);
            std::printf("\n");
            QFile::remove(movie);
        }
    }

    if (htmlOnly) {
        QDir(out).removeRecursively();
        return 0;
    }
    printMemoryTable(pictra, corpus, out);
    std::printf("load average after the table: %s\n", qPrintable(loadAverage()));
    QDir(out).removeRecursively();
    return 0;
}
