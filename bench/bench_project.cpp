// Saves and loads a guide of 100 full-HD pages and compares both with copying
// the same bytes with cp. A save puts every file on the disk before it says it
// is done (so that a crash of the machine right after it loses nothing), so
// its measure is cp followed by sync of the files copied; the plain cp is
// printed beside it. Loading runs in a child process of its own so that its
// peak memory is the loaded guide's alone.
//
//   bench_project [FOLDER] [PAGES]     (default: a temporary folder, 100 pages)
#include "benchtools.h"
#include "data/projectfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double timeCp(const QString& from, const QString& to, bool durable = false) {
    const double s =
        durable ? TimeRun(QStringLiteral("sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("cp -r \"$0\" \"$1\" && sync \"$1\"/*"), from, to})
                : TimeRun(QStringLiteral("cp"), {QStringLiteral("-r"), from, to});
    if (s < 0)
        std::abort();
    return s;
}

int loadChild(const QString& file) {
    const qint64 before = StatusBytes("VmRSS:");
    QElapsedTimer t;
    t.start();
    CData data;
    if (!ReadProject(file, data).Ok())
        return 1;
    LoadPictures(file, data);
    const double s = Seconds(t);
    qint64 raw = 0;
    for (const auto& p : data.pages)
        raw += qint64(p.image.GetWidth()) * p.image.GetHeight() * 3;
    std::printf("%.3f %lld %lld\n", s, static_cast<long long>(StatusBytes("VmHWM:") - before),
                static_cast<long long>(raw));
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--load"))
        return loadChild(args[2]);

    std::optional<QTemporaryDir> temp;
    const QString folder = BenchFolder(args.value(1), temp);
    const int pages = args.value(2, QStringLiteral("100")).toInt();
    const QString file = folder + QStringLiteral("/Bench.pictra");

    std::printf("guide: %d pages of %dx%d, 24 bits (%.0f MB of pixels)\n", pages, kWidth, kHeight,
                double(pages) * kWidth * kHeight * 3 / 1e6);
    CData data = MakeBenchGuide(pages, kWidth, kHeight);

    QElapsedTimer t;
    t.start();
    if (!WriteProject(file, data).Ok()) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    const double save = Seconds(t);
    data = CData();

    const double cpSave =
        timeCp(folder + QStringLiteral("/Bench"), folder + QStringLiteral("/Copy"));
    QDir(folder + QStringLiteral("/Copy")).removeRecursively();
    const double cpSyncSave =
        timeCp(folder + QStringLiteral("/Bench"), folder + QStringLiteral("/Copy"), true);
    QDir(folder + QStringLiteral("/Copy")).removeRecursively();

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load"), file});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || fields.size() != 3) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    const double load = fields[0].toDouble();
    const double peak = fields[1].toDouble();
    const double raw = fields[2].toDouble();
    const double cpLoad =
        timeCp(folder + QStringLiteral("/Bench"), folder + QStringLiteral("/Copy"));
    QDir(folder + QStringLiteral("/Copy")).removeRecursively();

    std::printf(
        "save %.3f s, cp + sync %.3f s: %.2fx (goal at most 1.3x); cp alone %.3f s: %.2fx\n", save,
        cpSyncSave, save / cpSyncSave, cpSave, save / cpSave);
    std::printf("load %.3f s, cp %.3f s: %.2fx (goal at most 1.5x)\n", load, cpLoad, load / cpLoad);
    std::printf(
        "peak memory of the loaded guide %.0f MB, pictures %.0f MB: %.3fx (goal at most 1.1x)\n",
        peak / 1e6, raw / 1e6, peak / raw);
    return 0;
}
