// The time from a click to its page in memory while steps are recorded, on a
// full-HD screen: the press made through XTest on a window of another
// connection, seen by the press watch, the screen copied, the window and
// whether it is ours found out, the step recorder's handling of the press,
// the balloon drawn into the copy and the page appended. Once with a text in
// the balloon, and once without, where the step's text is made from the
// window's title. Beside it xwd -root reading the same display, and the
// ratio. Run it on a display of at least 1920x1080, for example under its
// own Xvfb:
//
//   WITH_X_SCREEN=1920x1080x24 tests/e2e/with-x.sh build/bench/bench_steps [ROUNDS]
#include "benchtools.h"
#include "capture/balloonfont.h"
#include "capture/balloongeometry.h"
#include "capture/steprecording.h"
#include "data/cdata.h"
#include "platform/x11desktop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
const QRect kArea(0, 0, 1920, 1080);
const char kTitle[] = "bench target";

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Waits until the server has carried out what was sent before.
void Sync(xcb_connection_t* c) {
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Presses and releases the primary button at a point, as a user's click.
// Only sent: waiting for the server here would be this side's round trip,
// not the program's.
void Click(xcb_connection_t* c, xcb_window_t root, QPoint at) {
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(at.x()),
                        int16_t(at.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

// A window of another program under the clicks: a plain X window of this
// connection, managed by the window manager, with a title.
xcb_window_t OpenTarget(xcb_connection_t* c, const xcb_screen_t* screen) {
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1900, 1000, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(std::strlen(kTitle)), kTitle);
    xcb_map_window(c, window);
    Sync(c);
    return window;
}

// The main window's part in recording, as the bench needs it: the press
// counts, the balloon's text and look, the target, and the time at which
// each page is in the guide.
class BenchHost : public RecordingHost {
public:
    QString text;
    QFont font;
    QElapsedTimer clock;
    std::vector<double> times;
    QEventLoop loop;
    CData* data = nullptr;

    bool MayAddPage() const override { return true; }
    QString BalloonEditText() const override { return text; }
    int BalloonTail() const override { return TailUpLeft; }
    QFont BalloonFont() const override { return font; }
    BalloonScale BalloonScreenScale() const override { return {}; }
    std::optional<QRect> TargetRect() override { return kArea; }
    QString description; // of the last page
    void PageAdded(int) override {
        times.push_back(clock.nsecsElapsed() / 1e6);
        description = data->pages.back().description;
        // Pages are not kept: only the time and the text matter here.
        data->pages.clear();
        loop.quit();
    }
};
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
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const QRect screenRect = desktop->ScreenRect();
    if (!screenRect.contains(kArea)) {
        std::fprintf(stderr, "bench_steps: the screen is %dx%d, smaller than 1920x1080\n",
                     screenRect.width(), screenRect.height());
        return 1;
    }
    const xcb_window_t target = OpenTarget(c, screen);
    // Until the window manager has framed and shown it.
    for (int i = 0; i < 200 && !desktop->WindowAt(QPoint(400, 400), {}); ++i)
        QThread::msleep(10);
    if (!desktop->WindowAt(QPoint(400, 400), {})) {
        std::fprintf(stderr, "bench_steps: the window under the clicks did not appear\n");
        return 1;
    }

    CData data;
    BenchHost host;
    host.data = &data;
    host.font = MakeBalloonFont(BalloonWindowFont(), data.fontFaceName, data.fontPointSize,
                                data.fontWeight);
    StepRecorder recorder(host, *desktop, data);
    if (const QString why = recorder.Start(); !why.isEmpty()) {
        std::fprintf(stderr, "bench_steps: %s\n", qPrintable(why));
        return 1;
    }

    // Each click, its page, then xwd while no click waits: first with a text
    // in the balloon, then without, once the recorder has told the watch.
    std::vector<double> typed, untitled, xwd;
    for (const bool withText : {true, false}) {
        host.text = withText ? QStringLiteral("bench") : QString();
        QTimer::singleShot(2 * StepRecorder::kFollowMs, &host.loop, &QEventLoop::quit);
        host.loop.exec();
        for (int i = 0; i < rounds; ++i) {
            const QPoint at(200 + 37 * (i % 40), 150 + 23 * (i % 30));
            const size_t before = host.times.size();
            host.clock.start();
            Click(c, screen->root, at);
            QTimer::singleShot(5000, &host.loop, &QEventLoop::quit);
            host.loop.exec();
            if (host.times.size() == before) {
                std::fprintf(stderr, "bench_steps: the click made no page\n");
                return 1;
            }
            // Without a text the page must name the window: else the title
            // was not looked up and the figure would flatter.
            if (!withText && !host.description.contains(QLatin1String(kTitle))) {
                std::fprintf(stderr, "bench_steps: the page does not name the window: %s\n",
                             qPrintable(host.description));
                return 1;
            }
            (withText ? typed : untitled).push_back(host.times.back());
            Sync(c);

            const double xwdMs = XwdRootMs();
            if (xwdMs < 0) {
                std::fprintf(stderr, "bench_steps: xwd failed\n");
                return 1;
            }
            xwd.push_back(xwdMs);
        }
    }
    recorder.Stop();
    xcb_destroy_window(c, target);
    xcb_disconnect(c);
    const double a = Median(typed), b = Median(untitled), w = Median(xwd);
    std::printf("click to its page while recording, %dx%d, shared memory %s, on a window of "
                "another program (median of %d):\n",
                kArea.width(), kArea.height(), desktop->UsesSharedMemory() ? "yes" : "no", rounds);
    std::printf("  with the balloon's text: %.2f ms\n", a);
    std::printf("  without, the text made from the window's title: %.2f ms\n", b);
    std::printf("xwd -root of the same %dx%d display: %.2f ms (median of %d)\n", screenRect.width(),
                screenRect.height(), w, 2 * rounds);
    std::printf("ratio with the balloon's text: %.3f, without: %.3f (goal: at most 0.2)\n", a / w,
                b / w);
    return 0;
}
