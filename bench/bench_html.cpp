// Exports a guide of 100 full-HD pages as HTML with JPEG pictures, on one
// thread and on all, beside ImageMagick (mogrify) and libjpeg-turbo's cjpeg
// (one file after another) encoding the same pictures. Then the memory: a
// guide of 12 pages of 3840x2160 stretched to 5760x3240 on all threads, with
// the default picture budget, with 512 MiB, without a bound and on one thread,
// each run's peak memory beside the guide's own, and mogrify's peak for the
// same pictures.
//
//   bench_html [FOLDER] [PAGES]     (default: a temporary folder, 100 pages)
#include "benchtools.h"
#include "data/cdata.h"
#include "export/exportbudget.h"
#include "export/htmlexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double timeExport(const CData& data, const QString& folder, int threads) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QElapsedTimer t;
    t.start();
    if (!ExportHtml(data, folder + QStringLiteral("/guide.html"), QStringLiteral("bench"), kWidth,
                    kHeight, nullptr, threads))
        std::abort();
    return Seconds(t);
}

// The pages' pictures as PPM files image0.ppm, ... in folder, for the other
// encoders; their names.
QStringList savePpm(const CData& data, const QString& folder) {
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < data.PageCount(); ++i) {
        const QString name = QStringLiteral("image%1.ppm").arg(i);
        if (!data.pages[size_t(i)].image.Pixels().image().save(folder + u'/' + name, "PPM"))
            std::abort();
        names << name;
    }
    return names;
}

// Starts the peak (VmHWM) again from what the process holds now.
bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

void memoryRun(const char* name, const CData& data, const QString& folder, int width, int height,
               int threads, int64_t budget) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!resetPeak()) {
        std::printf("%-28s peak memory not measurable here\n", name);
        return;
    }
    const qint64 before = StatusBytes("VmRSS:");
    HtmlPictureReport report;
    QElapsedTimer t;
    t.start();
    if (!ExportHtml(data, folder + QStringLiteral("/guide.html"), QStringLiteral("bench"), width,
                    height, nullptr, threads, &report, budget) ||
        report.missing != 0)
        std::abort();
    const double s = Seconds(t);
    std::printf("%-28s %6.3f s, peak memory beside the guide %5.0f MB (pictures in flight "
                "counted %5.0f MB)\n",
                name, s, double(StatusBytes("VmHWM:") - before) / 1e6,
                double(report.peakBytes) / 1e6);
}

void memoryBench(const QString& folder) {
    constexpr int pageWidth = 3840, pageHeight = 2160, pages = 12;
    constexpr int width = 5760, height = 3240;
    const CData data = MakeBenchGuide(pages, pageWidth, pageHeight);
    std::printf("\nmemory: %d pages of %dx%d (%.0f MB), stretched to %dx%d; default budget "
                "%.0f MB\n",
                pages, pageWidth, pageHeight, pages * pageWidth * pageHeight * 3 / 1e6, width,
                height, double(DefaultExportBudget()) / 1e6);
    const QString out = folder + QStringLiteral("/memory");
    memoryRun("all threads, default budget", data, out, width, height, 0, 0);
    memoryRun("all threads, 512 MiB", data, out, width, height, 0, int64_t(512) << 20);
    memoryRun("all threads, no bound", data, out, width, height, 0, int64_t(1) << 60);
    memoryRun("1 thread", data, out, width, height, 1, 0);

    const QString mogrify = QStandardPaths::findExecutable(QStringLiteral("mogrify"));
    if (mogrify.isEmpty())
        return;
    const QString ppm = folder + QStringLiteral("/memory-ppm");
    const QStringList names = savePpm(data, ppm);
    QStringList args{"-resize",  QStringLiteral("%1x%2!").arg(width).arg(height),
                     "-quality", "75",
                     "-format",  "jpg"};
    args += names;
    long peakKb = 0;
    const double im = TimeRunPeak(mogrify, args, ppm, peakKb);
    if (im > 0)
        std::printf("%-28s %6.3f s, peak memory of its process %5.0f MB\n", "ImageMagick mogrify",
                    im, double(peakKb) * 1024 / 1e6);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    std::optional<QTemporaryDir> temp;
    const QString folder = BenchFolder(args.value(1), temp);
    const int pages = args.value(2, QStringLiteral("100")).toInt();
    const int cores = QThread::idealThreadCount();
    std::printf("guide: %d pages of %dx%d, exported at that size; %d threads available\n", pages,
                kWidth, kHeight, cores);
    const CData data = MakeBenchGuide(pages, kWidth, kHeight);

    const double one = timeExport(data, folder + QStringLiteral("/one"), 1);
    const double all = timeExport(data, folder + QStringLiteral("/all"), 0);
    std::printf("export, 1 thread:   %.3f s\n", one);
    std::printf("export, %2d threads: %.3f s (%.2fx faster)\n", cores, all, one / all);

    // The same pictures as PPM files for the other encoders.
    const QString ppm = folder + QStringLiteral("/ppm");
    const QStringList names = savePpm(data, ppm);

    const QString mogrify = QStandardPaths::findExecutable(QStringLiteral("mogrify"));
    if (!mogrify.isEmpty()) {
        const double im =
            TimeRun(mogrify, QStringList{"-quality", "75", "-format", "jpg"} + names, ppm);
        if (im > 0)
            std::printf("ImageMagick mogrify: %.3f s; export on all threads %.2fx of it "
                        "(goal at most 0.5x)\n",
                        im, all / im);
    } else {
        std::printf("ImageMagick mogrify: not installed\n");
    }

    const QString cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    if (!cjpeg.isEmpty()) {
        QElapsedTimer t;
        t.start();
        bool ok = true;
        for (const QString& name : names) {
            QString out = name;
            out.replace(QLatin1String(".ppm"), QLatin1String(".cjpeg.jpg"));
            ok &= TimeRun(cjpeg, {"-quality", "75", "-outfile", out, name}, ppm) > 0;
        }
        const double cj = Seconds(t);
        if (ok)
            std::printf("cjpeg, one after another: %.3f s; export on 1 thread %.2fx of it "
                        "(goal at most 1.2x)\n",
                        cj, one / cj);
    } else {
        std::printf("cjpeg: not installed (libjpeg-turbo-progs)\n");
    }
    memoryBench(folder);
    return 0;
}
