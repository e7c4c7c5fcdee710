// A capture into a page in a Wayland session, beside grim writing the same
// region to a file in the same run: the page as the capture command makes it
// (without its fixed pause for the screen to repaint) over the program's
// Wayland desktop layer, copying through the compositor (the wlroots screen
// copy of just the region, what sway uses) and through the desktop portal
// alone (the whole screen as a picture file, cut to the region; what GNOME
// and KDE use). Run it inside a headless sway, with the pattern window of the
// tests in the region:
//
//   WITH_SESSION_TOOLS=build/tests/wayland/pictra_waylandpattern
//   tests/wayland/with-sway.sh build/bench/bench_wayland [ROUNDS]
//
// (the first line as the environment of the second); in the headless GNOME
// session (with-gnome.sh) add --allow, which stores the permission to copy
// the screen that nobody is there to give.
//
// The screen-cast stream is measured twice: through the desktop's own portal
// where it starts one (it may ask the user to choose a monitor: --cast-wait
// SECONDS bounds that wait, 20 by default), and through the tests' stand-in
// portal sharing the tests' PipeWire source of the layout's size, on a
// PipeWire daemon and bus of its own (--no-standin leaves it out): the
// program's side of the stream path, from the latest picture to the page.
#include "../tests/common/pipewiresession.h"
#include "../tests/common/standinportal.h"
#include "../tests/wayland/sessiontools.h"
#include "capture/capturecommands.h"
#include "data/cdata.h"
#include "platform/sessiontype.h"
#include "platform/swayipc.h"
#include "platform/waylanddesktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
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

// One page as the capture makes it (AppendCapturePage over the desktop
// layer: the screen copy of the region into the page's picture, the number,
// the description), in milliseconds; nullopt when it failed.
std::optional<double> PageMs(CData& data, Desktop& desktop) {
    QElapsedTimer t;
    t.start();
    const CRect rect = CRect::fromQRect(kRegion);
    if (!AppendCapturePage(data, QStringLiteral("page"), rect, desktop).isEmpty())
        return std::nullopt;
    return t.nsecsElapsed() / 1e6;
}

void Report(const char* what, const std::vector<double>& ms, double grimRegion) {
    std::printf("  %-46s %8.1f ms  %5.2fx grim -g\n", what, Median(ms), Median(ms) / grimRegion);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // --allow first stores the desktop's permission to copy the screen, for
    // a headless session where nobody can answer its question (GNOME).
    QStringList args = app.arguments().mid(1);
    if (args.removeAll(QStringLiteral("--allow")) &&
        !SetScreenshotPermission(QStringLiteral("yes")))
        std::fprintf(stderr, "bench_wayland: the permission could not be stored\n");
    int castWaitS = 20;
    if (const qsizetype i = args.indexOf(QStringLiteral("--cast-wait")); i >= 0 && i + 1 < args.size()) {
        castWaitS = std::max(1, args.at(i + 1).toInt());
        args.remove(i, 2);
    }
    const bool standIn = !args.removeAll(QStringLiteral("--no-standin"));
    const int rounds = args.isEmpty() ? 20 : std::max(1, args.first().toInt());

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

    // The desktop layer as the program uses it here: the compositor's own
    // copy where it offers one, and the portal alone (as on GNOME and KDE).
    const SessionType session = DetectSession();
    const std::unique_ptr<WaylandDesktop> desktop = WaylandDesktop::Open(session);
    WaylandDesktop::Options portalOnly;
    portalOnly.portalOnly = true;
    portalOnly.screenCast = false;
    const std::unique_ptr<WaylandDesktop> portalDesktop = WaylandDesktop::Open(session, portalOnly);
    if (!desktop || !portalDesktop) {
        std::fprintf(stderr, "bench_wayland: no Wayland desktop layer here\n");
        return 1;
    }
    const bool compositorCopy = desktop->CopiesThroughCompositor();
    if (!compositorCopy)
        std::printf("no wlroots screen copy here: the portal alone, no grim\n");
    // The portal's first answer may wait for the user; it is not measured.
    if (const QString problem = portalDesktop->PrepareScreenCopy(); !problem.isEmpty()) {
        std::fprintf(stderr, "bench_wayland: %s\n", qPrintable(problem));
        return 1;
    }
    const QRect layout = desktop->ScreenRect();
    QTemporaryDir dir;
    const QString region = QStringLiteral("%1,%2 %3x%4")
                               .arg(kRegion.x())
                               .arg(kRegion.y())
                               .arg(kRegion.width())
                               .arg(kRegion.height());

    CData data;
    std::vector<double> portal, wlr, grimRegion, grimRegionPpm, grimWhole;
    for (int i = 0; i < rounds; ++i) {
        const auto p = PageMs(data, *portalDesktop);
        if (!p) {
            std::fprintf(stderr, "bench_wayland: the portal copy failed in round %d\n", i + 1);
            return 1;
        }
        portal.push_back(*p);
        if (!compositorCopy)
            continue;
        const auto w = PageMs(data, *desktop);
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
    // The desktop's own screen-cast stream, where it starts one.
    std::vector<double> cast;
    QString castWhy;
    {
        WaylandDesktop::Options options;
        options.portalOnly = true;
        options.answerLimitMs = castWaitS * 1000;
        const std::unique_ptr<WaylandDesktop> castDesktop = WaylandDesktop::Open(session, options);
        QElapsedTimer start;
        start.start();
        castDesktop->PrepareScreenCopy();
        const double startMs = start.nsecsElapsed() / 1e6;
        if (castDesktop->Way() == WaylandDesktop::CopyWay::ScreenCast) {
            std::printf("the desktop's screen-cast session started in %.1f ms\n", startMs);
            for (int i = 0; i < rounds; ++i)
                if (const auto c = PageMs(data, *castDesktop))
                    cast.push_back(*c);
        } else {
            castWhy = castDesktop->WhyNot(WaylandDesktop::CopyWay::ScreenCast);
        }
    }

    // The stand-in portal's stream of the tests' source, as large as the layout.
    std::vector<double> standInCast;
    QString standInWhy;
    if (standIn) {
        PrivateBus bus;
        PipeWireSession pipewire(bus);
        std::unique_ptr<PatternSource> source;
        std::unique_ptr<StandIn> portal;
        if (bus.IsValid() && pipewire.IsValid())
            source = std::make_unique<PatternSource>(pipewire, layout.size());
        if (source && source->Node() != 0)
            portal = std::make_unique<StandIn>(
                bus, QStringList{"--screencast", "ok", "--node", QString::number(source->Node()),
                                 "--pipewire", pipewire.Socket(), "--cast-rect",
                                 QStringLiteral("%1,%2,%3,%4")
                                     .arg(layout.x())
                                     .arg(layout.y())
                                     .arg(layout.width())
                                     .arg(layout.height())});
        if (portal && portal->IsReady()) {
            WaylandDesktop::Options options;
            options.portalOnly = true;
            options.bus = bus.Connect(QStringLiteral("bench-standin"));
            const std::unique_ptr<WaylandDesktop> castDesktop = WaylandDesktop::Open(session, options);
            castDesktop->PrepareScreenCopy();
            if (castDesktop->Way() == WaylandDesktop::CopyWay::ScreenCast) {
                for (int i = 0; i < rounds; ++i)
                    if (const auto c = PageMs(data, *castDesktop))
                        standInCast.push_back(*c);
            } else {
                standInWhy = castDesktop->WhyNot(WaylandDesktop::CopyWay::ScreenCast);
            }
        } else {
            standInWhy = QStringLiteral("the stand-in portal, PipeWire or the source did not start");
        }
    }
    pattern.kill();
    pattern.waitForFinished(2000);

    std::printf("Region %dx%d of a %dx%d layout, median of %d rounds:\n", kRegion.width(),
                kRegion.height(), layout.width(), layout.height(), rounds);
    auto reportCast = [&](const char* what, const std::vector<double>& ms, const QString& why,
                          const double* grim) {
        if (ms.empty())
            std::printf("  %-46s not measured: %s\n", what, qPrintable(why));
        else if (grim)
            Report(what, ms, *grim);
        else
            std::printf("  %-46s %8.1f ms\n", what, Median(ms));
    };
    if (!compositorCopy) {
        std::printf("  %-46s %8.1f ms\n", "page through the Screenshot portal", Median(portal));
        reportCast("page through the desktop's ScreenCast stream", cast, castWhy, nullptr);
        reportCast("page through a stand-in ScreenCast stream", standInCast, standInWhy, nullptr);
        return 0;
    }
    const double g = Median(grimRegion);
    Report("page through the Screenshot portal", portal, g);
    Report("page through the wlroots screen copy", wlr, g);
    reportCast("page through the desktop's ScreenCast stream", cast, castWhy, &g);
    reportCast("page through a stand-in ScreenCast stream", standInCast, standInWhy, &g);
    Report("grim -g REGION region.png", grimRegion, g);
    Report("grim -t ppm -g REGION region.ppm", grimRegionPpm, g);
    Report("grim whole.png (the whole output)", grimWhole, g);
    std::printf("%d pages made\n", int(data.pages.size()));
    return 0;
}
