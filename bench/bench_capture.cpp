// Copies a full-HD screen rectangle into a page, beside xwd -root reading the
// same display, and prints the ratio. Run it on a display of at least
// 1920x1080, for example under its own Xvfb:
//
//   WITH_X_SCREEN=1920x1080x24 tests/e2e/with-x.sh build/bench/bench_capture [ROUNDS]
#include "benchtools.h"
#include "capture/capturecommands.h"
#include "data/cdata.h"
#include "platform/x11desktop.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr CRect kRect{0, 0, 1920, 1080};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    auto desktop = X11Desktop::Open();
    if (!desktop) {
        std::fprintf(stderr, "bench_capture: no X display\n");
        return 1;
    }
    const QRect screen = desktop->ScreenRect();
    if (screen.width() < kRect.Width() || screen.height() < kRect.Height()) {
        std::fprintf(stderr, "bench_capture: the screen is %dx%d, smaller than 1920x1080\n",
                     screen.width(), screen.height());
        return 1;
    }

    std::vector<double> ours, xwd;
    for (int i = 0; i < rounds; ++i) {
        CData data;
        QElapsedTimer t;
        t.start();
        const QString problem = AppendCapturePage(data, QString(), kRect, *desktop);
        ours.push_back(t.nsecsElapsed() / 1e6);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "bench_capture: %s\n", qPrintable(problem));
            return 1;
        }

        const double xwdMs = XwdRootMs();
        if (xwdMs < 0) {
            std::fprintf(stderr, "bench_capture: xwd failed\n");
            return 1;
        }
        xwd.push_back(xwdMs);
    }
    const double a = Median(ours), b = Median(xwd);
    std::printf("1920x1080 screen copy into a page: %.2f ms (median of %d)\n", a, rounds);
    std::printf("xwd -root of the same %dx%d display: %.2f ms\n", screen.width(), screen.height(),
                b);
    std::printf("ratio: %.2fx (goal: at most 1.0x)\n", a / b);
    return 0;
}
