// The time from a click to its page in memory while steps are recorded, on a
// full-HD screen: the press made through XTest, seen by the press watch, the
// screen copied, the balloon drawn into the copy and the page appended. Beside
// it xwd -root reading the same display, and the ratio. Run it on a display of
// at least 1920x1080, for example under its own Xvfb:
//
//   WITH_X_SCREEN=1920x1080x24 tests/e2e/with-x.sh build/bench/bench_steps [ROUNDS]
#include "capture/balloonfont.h"
#include "capture/balloongeometry.h"
#include "capture/steprecording.h"
#include "data/cdata.h"
#include "platform/x11desktop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
const QRect kArea(0, 0, 1920, 1080);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Waits until the server has carried out what was sent before.
void Sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Presses and releases the primary button at a point, as a user's click.
void Click(xcb_connection_t* c, xcb_window_t root, QPoint at) {
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(at.x()),
                        int16_t(at.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    Sync(c);
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    auto desktop = X11Desktop::Open();
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!desktop || xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_steps: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QRect screen = desktop->ScreenRect();
    if (!screen.contains(kArea)) {
        std::fprintf(stderr, "bench_steps: the screen is %dx%d, smaller than 1920x1080\n",
                     screen.width(), screen.height());
        return 1;
    }

    CData data;
    const QFont font = MakeBalloonFont(BalloonWindowFont(), data.fontFaceName, data.fontPointSize,
                                       data.fontWeight);
    QElapsedTimer clock;
    std::vector<double> ours;
    QEventLoop loop;
    QString why;
    auto watch = desktop->WatchPresses(
        [&](ScreenPress& press) {
            if (!AppendRecordedPage(data, press, RecordedStepText({}, QStringLiteral("bench")),
                                    TailUpLeft, font, {}))
                return;
            ours.push_back(clock.nsecsElapsed() / 1e6);
            // Pages are not kept: only the time matters here.
            data.pages.clear();
            loop.quit();
        },
        &why);
    if (!watch) {
        std::fprintf(stderr, "bench_steps: %s\n", qPrintable(why));
        return 1;
    }
    watch->SetArea(kArea);

    std::vector<double> xwd;
    for (int i = 0; i < rounds; ++i) {
        const QPoint at(200 + 37 * (i % 40), 150 + 23 * (i % 30));
        clock.start();
        Click(c, root, at);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        const size_t before = ours.size();
        loop.exec();
        if (ours.size() == before) {
            std::fprintf(stderr, "bench_steps: the click made no page\n");
            return 1;
        }

        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        process.start(QStringLiteral("xwd"), {"-root", "-silent"});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            std::fprintf(stderr, "bench_steps: xwd failed\n");
            return 1;
        }
        xwd.push_back(t.nsecsElapsed() / 1e6);
    }
    xcb_disconnect(c);
    const double a = Median(ours), b = Median(xwd);
    std::printf(
        "click to its page while recording, %dx%d, shared memory %s: %.2f ms (median of %d)\n",
        kArea.width(), kArea.height(), desktop->UsesSharedMemory() ? "yes" : "no", a, rounds);
    std::printf("xwd -root of the same %dx%d display: %.2f ms\n", screen.width(), screen.height(),
                b);
    std::printf("ratio: %.3f (goal: at most 0.2)\n", a / b);
    return 0;
}
