// A capture into a page in a Wayland session, beside grim writing the same
// region to a file in the same run: through the desktop portal (the whole
// screen as a picture file, cut to the region) and through the wlroots screen
// copy (just the region). Run it inside a headless sway, with the pattern
// window of the tests in the region:
//
//   WITH_SESSION_TOOLS=build/tests/wayland/pictra_waylandpattern
//   tests/wayland/with-sway.sh build/bench/bench_wayland [ROUNDS]
//
// (the first line as the environment of the second).
#include "data/cdata.h"
#include "platform/layoutcopy.h"
#include "platform/portalscreenshot.h"
#include "platform/swayipc.h"
#include "platform/wlrscreencopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
const QRect kRegion(200, 150, 400, 300);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One run of a program to its end, in milliseconds; nullopt when it failed.
std::optional<double> RunMs(const QString& program, const QStringList& args) {
    QProcess process;
    QElapsedTimer t;
    t.start();
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return t.nsecsElapsed() / 1e6;
}

// The page a capture adds: the picture of the region, the next number.
void AddPage(CData& data, CImage&& image) {
    const int number = data.nextCaptureNumber++;
    data.pages.emplace_back(std::move(image), number, QStringLiteral("page %1").arg(number));
}

std::optional<double> PortalPageMs(CData& data, QRect layout) {
    QElapsedTimer t;
    t.start();
    PortalScreenshot shot;
    QSignalSpy finished(&shot, &PortalScreenshot::Finished);
    if (!shot.Start() || !finished.wait(30000))
        return std::nullopt;
    const auto result = finished.first().first().value<PortalScreenshot::Result>();
    CImage image;
    if (result.failure != PortalScreenshot::Failure::None ||
        !image.Create(kRegion.width(), kRegion.height()) ||
        !CopyLayoutArea({result.picture, layout}, kRegion.topLeft(), image))
        return std::nullopt;
    AddPage(data, std::move(image));
    return t.nsecsElapsed() / 1e6;
}

std::optional<double> WlrPageMs(CData& data, WlrScreenCopy& copy) {
    QElapsedTimer t;
    t.start();
    CImage image;
    if (!image.Create(kRegion.width(), kRegion.height()) ||
        !copy.CopyArea(kRegion.topLeft(), image))
        return std::nullopt;
    AddPage(data, std::move(image));
    return t.nsecsElapsed() / 1e6;
}

void Report(const char* what, const std::vector<double>& ms, double grimRegion) {
    std::printf("  %-46s %8.1f ms  %5.2fx grim -g\n", what, Median(ms), Median(ms) / grimRegion);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QProcess pattern;
    if (!QStandardPaths::findExecutable(QStringLiteral("pictra_waylandpattern")).isEmpty()) {
        pattern.start(QStringLiteral("pictra_waylandpattern"),
                      {QString::number(kRegion.width()), QString::number(kRegion.height())});
        if (pattern.waitForReadyRead(10000)) {
            if (auto ipc = SwayIpc::Open(qEnvironmentVariable("SWAYSOCK")))
                ipc->Request(0, QStringLiteral("[app_id=\"pictra-pattern\"] move position %1 %2")
                                    .arg(kRegion.x())
                                    .arg(kRegion.y())
                                    .toUtf8());
            QThread::msleep(200);
        }
    }

    // Where the compositor has no wlroots screen copy (GNOME, KDE), grim
    // cannot copy either: the portal is measured alone.
    QString why;
    const std::unique_ptr<WlrScreenCopy> copy = WlrScreenCopy::Open(&why);
    if (!copy)
        std::printf("no wlroots screen copy here (%s): the portal alone\n", qPrintable(why));
    const QRect layout = copy ? copy->Layout() : QRect(0, 0, 1600, 900);
    QTemporaryDir dir;
    const QString region = QStringLiteral("%1,%2 %3x%4")
                               .arg(kRegion.x())
                               .arg(kRegion.y())
                               .arg(kRegion.width())
                               .arg(kRegion.height());

    CData data;
    std::vector<double> portal, wlr, grimRegion, grimRegionPpm, grimWhole;
    for (int i = 0; i < rounds; ++i) {
        const auto p = PortalPageMs(data, layout);
        if (!p) {
            std::fprintf(stderr, "bench_wayland: the portal copy failed in round %d\n", i + 1);
            return 1;
        }
        portal.push_back(*p);
        if (!copy)
            continue;
        const auto w = WlrPageMs(data, *copy);
        const auto g = RunMs(QStringLiteral("grim"), {"-g", region, dir.filePath("region.png")});
        const auto gp =
            RunMs(QStringLiteral("grim"), {"-t", "ppm", "-g", region, dir.filePath("region.ppm")});
        const auto gw = RunMs(QStringLiteral("grim"), {dir.filePath("whole.png")});
        if (!w || !g || !gp || !gw) {
            std::fprintf(stderr, "bench_wayland: a copy failed in round %d\n", i + 1);
            return 1;
        }
        wlr.push_back(*w);
        grimRegion.push_back(*g);
        grimRegionPpm.push_back(*gp);
        grimWhole.push_back(*gw);
    }
    pattern.kill();
    pattern.waitForFinished(2000);

    std::printf("Region %dx%d of a %dx%d layout, median of %d rounds:\n", kRegion.width(),
                kRegion.height(), layout.width(), layout.height(), rounds);
    if (!copy) {
        std::printf("  %-46s %8.1f ms\n", "page through the Screenshot portal", Median(portal));
        return 0;
    }
    const double g = Median(grimRegion);
    Report("page through the Screenshot portal", portal, g);
    Report("page through the wlroots screen copy", wlr, g);
    Report("grim -g REGION region.png", grimRegion, g);
    Report("grim -t ppm -g REGION region.ppm", grimRegionPpm, g);
    Report("grim whole.png (the whole output)", grimWhole, g);
    std::printf("%d pages made\n", int(data.pages.size()));
    return 0;
}
