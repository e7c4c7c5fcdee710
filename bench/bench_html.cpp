// Exports a guide of 100 full-HD pages as HTML with JPEG pictures, on one
// thread and on all, beside ImageMagick (mogrify) and libjpeg-turbo's cjpeg
// (one file after another) encoding the same pictures.
//
//   bench_html [FOLDER] [PAGES]     (default: a temporary folder, 100 pages)
#include "benchtools.h"
#include "data/cdata.h"
#include "export/htmlexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <optional>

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
    QDir().mkpath(ppm);
    QStringList names;
    for (int i = 0; i < pages; ++i) {
        const QString name = QStringLiteral("image%1.ppm").arg(i);
        if (!data.pages[size_t(i)].image.image().save(ppm + u'/' + name, "PPM"))
            std::abort();
        names << name;
    }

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
    return 0;
}
