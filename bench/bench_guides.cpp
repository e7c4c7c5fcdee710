// Large guides: for 100, 1000 and 4000 full-HD pages (picture files hard
// linked to a few distinct pictures, so the disk holds little), in one run:
//   - the real program started on the guide under X: the time until its
//     window shows the guide's name (the page list is filled by then), beside
//     the image viewer feh showing the same folder (the time until its
//     window, which it maps with the first picture drawn);
//   - the program's memory once it has gone idle with the guide open (peak
//     and resident), beside feh's;
//   - Ctrl+S after one description edit: the document's save, in a process
//     of its own that opens the guide, edits the first description and saves.
// Needs an X server with a window manager: run it under tests/e2e/with-x.sh.
//
//   bench_guides [FOLDER] [PAGES...]   (default: a temporary folder; 100 1000 4000)
#include "app/cpictradoc.h"
#include "benchtools.h"
#include "data/cdata.h"
#include "data/projectfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kDistinct = 20; // distinct pictures the pages' files are linked to
constexpr int kRuns = 9;      // starts of each program, for the median

// The pictures the pages' files link to, made once.
bool makePictures(const QString& folder) {
    QDir().mkpath(folder);
    for (int k = 0; k < kDistinct; ++k) {
        const QString file = folder + QStringLiteral("/P%1.bmp").arg(k);
        if (QFileInfo::exists(file))
            continue;
        CImage picture;
        if (!picture.Create(kWidth, kHeight))
            return false;
        for (int y = 0; y < kHeight; ++y) {
            uchar* row = picture.GetBits() + y * picture.GetPitch();
            for (int x = 0; x < kWidth * 3; ++x)
                row[x] = uchar((x * 7 + y * 3 + k * 11) & 0xFF);
        }
        if (!picture.Save(file))
            return false;
    }
    return true;
}

// A guide of pages pages whose picture files are hard links to the pictures.
QString makeGuide(const QString& folder, const QString& pictures, int pages) {
    const QString dir = folder + QStringLiteral("/G%1").arg(pages);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString project = dir + QStringLiteral("/Guide.pictra");
    CData data;
    for (int i = 0; i < pages; ++i)
        data.pages.emplace_back(CImage(), i, QStringLiteral("page %1").arg(i + 1));
    data.nextCaptureNumber = pages;
    if (!WriteProject(project, data).Ok())
        return {};
    for (int i = 0; i < pages; ++i) {
        const QString from = pictures + QStringLiteral("/P%1.bmp").arg(i % kDistinct);
        const QString to = dir + QStringLiteral("/Guide/Capture%1.bmp").arg(i);
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            return {};
    }
    return project;
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Seconds until a visible window of the process pid (named name, when given) exists.
double waitForWindow(qint64 pid, const QString& name, const QElapsedTimer& since,
                     double limit = 600) {
    QStringList args{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--all"), QStringLiteral("--pid"), QString::number(pid)};
    if (!name.isEmpty())
        args << QStringLiteral("--name") << QRegularExpression::escape(name);
    while (Seconds(since) < limit) {
        if (!run(QStringLiteral("xdotool"), args).isEmpty())
            return Seconds(since);
    }
    return -1;
}

// The processor time the process has used, in clock ticks.
long long cpuTicks(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 13 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Waits until the process has used no processor time for a second; the
// seconds it took from since.
double waitIdle(qint64 pid, const QElapsedTimer& since, double limit = 600) {
    long long last = cpuTicks(pid);
    QElapsedTimer still;
    still.start();
    while (Seconds(since) < limit) {
        QThread::msleep(100);
        const long long now = cpuTicks(pid);
        if (now < 0)
            return -1;
        if (now != last) {
            last = now;
            still.restart();
        } else if (still.elapsed() >= 1000) {
            return Seconds(since) - 1.0;
        }
    }
    return -1;
}

struct Shown {
    double window = -1; // seconds until the window
    double idle = -1;   // seconds until it went idle
    double peak = -1;   // VmHWM, bytes
    double rss = -1;    // VmRSS, bytes
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Starts the program and waits for its window; with idle, also until it has
// gone idle, reading its memory then.
Shown showIn(const QString& program, const QStringList& args, const QString& windowName,
             const QProcessEnvironment& env, bool idle = true) {
    Shown shown;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted())
        return shown;
    shown.window = waitForWindow(p.processId(), windowName, t);
    if (shown.window >= 0 && idle) {
        shown.idle = waitIdle(p.processId(), t);
        shown.peak = double(StatusBytes("VmHWM:", p.processId()));
        shown.rss = double(StatusBytes("VmRSS:", p.processId()));
    }
    p.terminate();
    if (!p.waitForFinished(10000))
        p.kill();
    p.waitForFinished();
    return shown;
}

// Run as a child: opens the guide, edits one description and saves it.
int saveChild(const QString& project) {
    CPictraDoc doc;
    QElapsedTimer t;
    t.start();
    if (!doc.OnOpenDocument(project))
        return 1;
    const double open = Seconds(t);
    theData.pages[0].description = QStringLiteral("edited at %1").arg(t.nsecsElapsed());
    doc.SetModifiedFlag(true);
    t.restart();
    if (!doc.OnSaveDocument(project))
        return 1;
    const double save = Seconds(t);
    std::printf("%.4f %.4f %lld\n", open, save, static_cast<long long>(StatusBytes("VmHWM:")));
    return 0;
}

double mib(double bytes) {
    return bytes / (1024.0 * 1024.0);
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--save") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return saveChild(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    std::optional<QTemporaryDir> temp;
    QString given;
    if (!args.isEmpty() && !args[0].at(0).isDigit())
        given = args.takeFirst();
    const QString folder = BenchFolder(given, temp);
    QList<int> sizes;
    for (const QString& a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {100, 1000, 4000};
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_guides needs an X server: run it under tests/e2e/with-x.sh\n");
        return 1;
    }
    const QString pictra = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictra");
    const QString pictures = folder + QStringLiteral("/pictures");
    if (!makePictures(pictures)) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    // The program's settings in a home of its own.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    std::printf("pages of %dx%d, 24 bits (%.2f MiB each), files hard linked to %d pictures\n",
                kWidth, kHeight, mib(double(kWidth) * kHeight * 3), kDistinct);
    for (const int pages : sizes) {
        const QString project = makeGuide(folder, pictures, pages);
        if (project.isEmpty()) {
            std::fprintf(stderr, "cannot write the guide of %d pages\n", pages);
            return 1;
        }
        const QString pictureFolder = ProjectFolder(project);
        // Once each before measuring, so that both find the files in the page
        // cache; then the median of a few starts, taking turns.
        const QString ourWindow = QStringLiteral("Guide.pictra - Nemor Pictra");
        showIn(QStringLiteral("feh"), {pictureFolder}, {}, env, false);
        showIn(pictra, {project}, ourWindow, env, false);
        std::vector<double> fehTimes, ourTimes;
        for (int run = 0; run < kRuns; ++run) {
            fehTimes.push_back(
                showIn(QStringLiteral("feh"), {pictureFolder}, {}, env, false).window);
            ourTimes.push_back(showIn(pictra, {project}, ourWindow, env, false).window);
        }
        // And the memory of each, once idle.
        Shown feh = showIn(QStringLiteral("feh"), {pictureFolder}, {}, env);
        Shown ours = showIn(pictra, {project}, ourWindow, env);
        feh.window = median(fehTimes);
        ours.window = median(ourTimes);
        std::printf("%5d pages: list shown %.3f s, feh's first picture %.3f s (medians of %d): "
                    "%.2fx (goal at most 1.5x)\n",
                    pages, ours.window, feh.window, kRuns, ours.window / feh.window);
        std::printf("             idle after %.2f s; memory peak %.0f MiB, resident %.0f MiB "
                    "(goal at most the cache bound + 100 MiB); feh peak %.0f MiB\n",
                    ours.idle, mib(ours.peak), mib(ours.rss), mib(feh.peak));
        std::fflush(stdout);

        QProcess child;
        QProcessEnvironment childEnv = env;
        childEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(childEnv);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save"), project});
        child.waitForFinished(-1);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || f.size() != 3) {
            std::printf("             save: failed\n");
        } else {
            std::printf("             document open %.3f s; Ctrl+S after one description edit "
                        "%.4f s (peak %.0f MiB)\n",
                        f[0].toDouble(), f[1].toDouble(), mib(f[2].toDouble()));
        }
        std::fflush(stdout);
        QDir(QFileInfo(project).path()).removeRecursively();
    }
    QDir(pictures).removeRecursively();
    return 0;
}
