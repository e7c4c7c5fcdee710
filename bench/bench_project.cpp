// Saves and loads a guide of 100 full-HD pages and compares both with copying
// the same bytes with cp. A save puts every file on the disk before it says it
// is done (so that a crash of the machine right after it loses nothing), so
// its measure is cp followed by sync of the files copied; the plain cp is
// printed beside it. Loading runs in a child process of its own so that its
// peak memory is the loaded guide's alone. Last, a guide of 400 pages that
// all name one 1000 x 1000 picture (its file stored sparse) is loaded the
// same way: its pages share one decoded picture, so it takes the memory of one.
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
#include <cstring>
#include <limits>
#include <optional>
#include <set>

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
    // Every picture read and held: a store with room for all of them.
    PictureStore::Default().SetBound(std::numeric_limits<qint64>::max());
    CData data;
    if (!ReadProject(file, data).Ok())
        return 1;
    LoadPictures(file, data);
    VerifyPictures(data);
    const double s = Seconds(t);
    // Pages that share a picture count it once.
    qint64 raw = 0;
    std::set<const uchar*> counted;
    for (const auto& p : data.pages)
        if (counted.insert(p.image.HeldPixels().GetBits()).second)
            raw += qint64(p.image.GetWidth()) * p.image.GetHeight() * 3;
    std::printf("%.3f %lld %lld\n", s, static_cast<long long>(StatusBytes("VmHWM:") - before),
                static_cast<long long>(raw));
    return 0;
}

// Loads file in a child process: seconds, peak memory, bytes of pictures.
bool loadInChild(const QString& file, double& seconds, double& peakBytes, double& rawBytes) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load"), file});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || fields.size() != 3)
        return false;
    seconds = fields[0].toDouble();
    peakBytes = fields[1].toDouble();
    rawBytes = fields[2].toDouble();
    return true;
}

// A guide of `pages` pages that all name capture 0, a picture of size x size
// whose file holds little more than its headers on the disk.
bool writeSharedGuide(const QString& file, int pages, int size) {
    CData data;
    for (int i = 0; i < pages; ++i)
        data.pages.emplace_back(CImage(), 0, QString::number(i));
    if (!WriteProject(file, data).Ok())
        return false;
    const QString bmpFile = ProjectFolder(file) + QStringLiteral("/Capture0.bmp");
    CImage picture;
    if (!picture.Create(size, 1) || !picture.Save(bmpFile))
        return false;
    // The height becomes size rows (top-down); the missing rows are a hole.
    QFile bmp(bmpFile);
    if (!bmp.open(QIODevice::ReadWrite))
        return false;
    QByteArray header = bmp.read(54);
    const qint32 rows = -size;
    const qint64 total = 54 + qint64(picture.GetPitch()) * size;
    const quint32 fileSize = quint32(total);
    std::memcpy(header.data() + 2, &fileSize, 4);
    std::memcpy(header.data() + 22, &rows, 4);
    return header.size() == 54 && bmp.seek(0) && bmp.write(header) == 54 && bmp.resize(total);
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

    double load, peak, raw;
    if (!loadInChild(file, load, peak, raw)) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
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

    const QString shared = folder + QStringLiteral("/Shared.pictra");
    double sharedLoad, sharedPeak, sharedRaw;
    if (!writeSharedGuide(shared, 400, 1000) ||
        !loadInChild(shared, sharedLoad, sharedPeak, sharedRaw)) {
        std::fprintf(stderr, "the guide of one shared picture failed\n");
        return 1;
    }
    // Decoded apiece the pages would take 400 pictures' memory.
    std::printf("400 pages naming one 1000x1000 picture: load %.3f s, peak memory %.1f MB, one "
                "picture %.1f MB: %.2f pictures' worth (goal at most 2, not 400)\n",
                sharedLoad, sharedPeak / 1e6, sharedRaw / 1e6, sharedPeak / sharedRaw);
    return 0;
}
