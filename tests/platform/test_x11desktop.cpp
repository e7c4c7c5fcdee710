// The X11 desktop layer against a real X server and window manager: the
// foreground window, frames with decorations, minimized and vanished windows,
// resizing and the pixel-exact screen copy, through shared memory and through
// plain requests.
#include "../e2e/foreignwindow.h"
#include "../e2e/patternpixel.h"
#include "../e2e/xdotool.h"
#include "platform/cimage.h"
#include "platform/desktop.h"
#include "platform/x11desktop.h"

#include <QWidget>
#include <QtTest>

#include <xcb/randr.h>

namespace {
// Whether the image holds the pattern of a client area whose top-left corner
// lies at origin on screen, for the image's own top-left corner at topLeft.
QString PatternMismatch(const CImage& image, QPoint topLeft, QPoint origin) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const PatternRgb p =
                PatternPixel(topLeft.x() + x - origin.x(), topLeft.y() + y - origin.y());
            const QRgb got = image.image().pixel(x, y);
            if (got != qRgb(p.r, p.g, p.b))
                return QStringLiteral("pixel %1,%2 is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(got & 0xFFFFFF, 6, 16)
                    .arg(qRgb(p.r, p.g, p.b) & 0xFFFFFF, 6, 16);
        }
    return {};
}

// The X screen made smaller through RandR for as long as the object lives:
// its monitor switched off, the root window shrunk; both as before after.
class ShrunkScreen {
public:
    ShrunkScreen(QSize size) : m_c(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = screen->root;
        m_size = QSize(screen->width_in_pixels, screen->height_in_pixels);
        m_mm = QSize(screen->width_in_millimeters, screen->height_in_millimeters);
        std::free(xcb_randr_query_version_reply(m_c, xcb_randr_query_version(m_c, 1, 5), nullptr));
        auto* resources = xcb_randr_get_screen_resources_current_reply(
            m_c, xcb_randr_get_screen_resources_current(m_c, m_root), nullptr);
        if (!resources || resources->num_crtcs < 1) {
            std::free(resources);
            return;
        }
        m_crtc = xcb_randr_get_screen_resources_current_crtcs(resources)[0];
        std::free(resources);
        m_info = xcb_randr_get_crtc_info_reply(
            m_c, xcb_randr_get_crtc_info(m_c, m_crtc, XCB_CURRENT_TIME), nullptr);
        if (!m_info)
            return;
        std::free(xcb_randr_set_crtc_config_reply(
            m_c,
            xcb_randr_set_crtc_config(m_c, m_crtc, XCB_CURRENT_TIME, XCB_CURRENT_TIME, 0, 0, 0,
                                      XCB_RANDR_ROTATION_ROTATE_0, 0, nullptr),
            nullptr));
        m_ok = Resize(size, m_mm);
    }
    ~ShrunkScreen() {
        if (m_info) {
            Resize(m_size, m_mm);
            std::free(xcb_randr_set_crtc_config_reply(
                m_c,
                xcb_randr_set_crtc_config(m_c, m_crtc, XCB_CURRENT_TIME, XCB_CURRENT_TIME,
                                          m_info->x, m_info->y, m_info->mode, m_info->rotation,
                                          uint32_t(xcb_randr_get_crtc_info_outputs_length(m_info)),
                                          xcb_randr_get_crtc_info_outputs(m_info)),
                nullptr));
            std::free(m_info);
        }
        xcb_disconnect(m_c);
    }
    bool ok() const { return m_ok; }

private:
    bool Resize(QSize size, QSize mm) {
        xcb_generic_error_t* error =
            xcb_request_check(m_c, xcb_randr_set_screen_size_checked(
                                       m_c, m_root, uint16_t(size.width()), uint16_t(size.height()),
                                       uint32_t(mm.width()), uint32_t(mm.height())));
        std::free(error);
        return !error;
    }
    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    QSize m_size, m_mm;
    xcb_randr_crtc_t m_crtc = 0;
    xcb_randr_get_crtc_info_reply_t* m_info = nullptr;
    bool m_ok = false;
};
} // namespace

class TestX11Desktop : public QObject {
    Q_OBJECT
    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<X11Desktop> m_plain; // copies without shared memory

    // The desktop that copies the screen the way the test row asks.
    X11Desktop& Copier() {
        QFETCH(bool, shm);
        return shm ? *m_desktop : *m_plain;
    }
    static void CopyPaths() {
        QTest::addColumn<bool>("shm");
        QTest::newRow("shared memory") << true;
        QTest::newRow("plain") << false;
    }

private slots:
    void initTestCase() {
        m_desktop = X11Desktop::Open();
        QVERIFY(m_desktop);
        m_plain = X11Desktop::Open(nullptr, {.sharedMemory = false});
        QVERIFY(m_plain);
        // Xvfb offers MIT-SHM: the fast path is the one tested.
        QVERIFY(m_desktop->UsesSharedMemory());
        QVERIFY(!m_plain->UsesSharedMemory());
        QVERIFY(TheDesktop().IsAvailable());
    }

    void foregroundIsTheActiveForeignWindow() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({200, 150, 300, 200}));
        QTRY_COMPARE(m_desktop->ForegroundWindow({}), pattern.Id());
    }

    void ourOwnWindowsAreSkipped() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({100, 100, 200, 120}));
        // One of ours on top, active: by id and by process both.
        QWidget ours;
        ours.setGeometry(150, 150, 300, 300);
        ours.show();
        ours.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ours));
        QVERIFY(WaitViewable(ours.winId()));
        QCOMPARE(m_desktop->ForegroundWindow({ours.winId()}), pattern.Id());
        QCOMPARE(m_desktop->ForegroundWindow({}), pattern.Id());
    }

    void noWindowGivesNone() {
        QWidget ours;
        ours.show();
        QVERIFY(QTest::qWaitForWindowActive(&ours));
        QCOMPARE(m_desktop->ForegroundWindow({ours.winId()}), WId(0));
    }

    void rectangleHasTheDecorations() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({220, 180, 321, 123}));
        XToolGeometry tools;
        QVERIFY(QueryWithXTools(pattern.Id(), tools));
        QCOMPARE(tools.client, QRect(220, 180, 321, 123).translated(tools.left, tools.top));
        QVERIFY2(tools.top > 0, "openbox gives the window a title bar");
        const auto rect = m_desktop->WindowRect(pattern.Id());
        QVERIFY(rect);
        QCOMPARE(*rect, tools.Outer());
        QVERIFY(m_desktop->Exists(pattern.Id()));
        QVERIFY(!m_desktop->IsMinimized(pattern.Id()));
    }

    void titles() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({100, 100, 200, 100}, QStringLiteral("pattern title")));
        QCOMPARE(m_desktop->WindowTitle(pattern.Id()), QStringLiteral("pattern title")); // WM_NAME
        // xdotool writes _NET_WM_NAME, and WM_NAME too, in UTF-8.
        const QString japanese = QString::fromUtf8("エディタ – 無題");
        bool ok = false;
        RunTool("xdotool", {"set_window", "--name", japanese, QString::number(pattern.Id())}, &ok);
        QVERIFY(ok);
        QTRY_COMPARE(m_desktop->WindowTitle(pattern.Id()), japanese);
        RunTool("xprop", {"-id", QString::number(pattern.Id()), "-remove", "_NET_WM_NAME"}, &ok);
        QVERIFY(ok);
        QTRY_COMPARE(m_desktop->WindowTitle(pattern.Id()), japanese);
        QCOMPARE(m_desktop->WindowTitle(0), QString());
    }

    void minimizedWindow() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({100, 100, 200, 100}));
        QTRY_COMPARE(m_desktop->ForegroundWindow({}), pattern.Id());
        RunTool("xdotool", {"windowminimize", QString::number(pattern.Id())});
        QTRY_VERIFY(m_desktop->IsMinimized(pattern.Id()));
        QVERIFY(m_desktop->Exists(pattern.Id()));
        // The only foreign window is minimized: once the window manager has
        // taken the focus from it, nothing is in the foreground.
        QTRY_COMPARE(m_desktop->ForegroundWindow({}), WId(0));
    }

    void vanishedWindow() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({100, 100, 200, 100}));
        const WId id = pattern.Id();
        pattern.Kill();
        QTRY_VERIFY(!m_desktop->Exists(id));
        QVERIFY(!m_desktop->WindowRect(id));
        QVERIFY(!m_desktop->IsMinimized(id));
        QVERIFY(!m_desktop->ResizeWindow(id, {300, 300}));
        QVERIFY(!m_desktop->Exists(0));
    }

    void resizeKeepsTheCorner_data() {
        QTest::addColumn<QSize>("outer");
        QTest::newRow("larger") << QSize(500, 400);
        QTest::newRow("smaller") << QSize(160, 90);
        QTest::newRow("odd") << QSize(333, 257);
    }
    void resizeKeepsTheCorner() {
        QFETCH(QSize, outer);
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({150, 120, 260, 180}));
        const auto before = m_desktop->WindowRect(pattern.Id());
        QVERIFY(before);
        const auto after = m_desktop->ResizeWindow(pattern.Id(), outer);
        QVERIFY(after);
        QCOMPARE(*after, QRect(before->topLeft(), outer));
        XToolGeometry tools;
        QVERIFY(QueryWithXTools(pattern.Id(), tools));
        QCOMPARE(tools.Outer(), *after);
        QCOMPARE(tools.client.size(),
                 outer - QSize(tools.left + tools.right, tools.top + tools.bottom));
    }

    void resizeRaisesAndActivates() {
        ForeignWindow below, above;
        QVERIFY(below.StartPattern({100, 100, 200, 150}));
        QVERIFY(above.StartPattern({120, 120, 200, 150}));
        QTRY_COMPARE(m_desktop->ForegroundWindow({}), above.Id());
        const auto rect = m_desktop->WindowRect(below.Id());
        QVERIFY(rect);
        QVERIFY(m_desktop->ResizeWindow(below.Id(), rect->size()));
        QTRY_COMPARE(m_desktop->ForegroundWindow({}), below.Id());
    }

    void screenCopyIsPixelExact_data() { CopyPaths(); }
    void screenCopyIsPixelExact() {
        X11Desktop& desktop = Copier();
        ForeignWindow pattern;
        const QRect client(300, 200, 257, 131);
        QVERIFY(pattern.StartPattern(client));
        XToolGeometry tools;
        QVERIFY(QueryWithXTools(pattern.Id(), tools));
        const QPoint origin = tools.client.topLeft();
        CImage image;
        QVERIFY(image.Create(client.width(), client.height()));
        // Once the window has painted what its exposes asked for (later under
        // load), the copy is the pattern to the pixel.
        auto copied = [&] {
            return desktop.CopyScreen(origin, image) ? PatternMismatch(image, origin, origin)
                                                     : QStringLiteral("no copy");
        };
        QTRY_COMPARE(copied(), QString());
        // A part of the window only, at an odd offset.
        CImage part;
        QVERIFY(part.Create(31, 17));
        QVERIFY(desktop.CopyScreen(origin + QPoint(13, 7), part));
        QCOMPARE(PatternMismatch(part, origin + QPoint(13, 7), origin), QString());
    }

    void outsideTheScreenIsBlack_data() { CopyPaths(); }
    void outsideTheScreenIsBlack() {
        X11Desktop& desktop = Copier();
        const QRect screen = desktop.ScreenRect();
        QCOMPARE(screen, QRect(0, 0, 1280, 1024));
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({screen.width() - 150, screen.height() - 120, 150, 120}));
        XToolGeometry tools;
        QVERIFY(QueryWithXTools(pattern.Id(), tools));
        QTest::qWait(200);
        // Half off the right and bottom edges, beyond the window's corner.
        const QPoint topLeft = screen.bottomRight() - QPoint(49, 39);
        CImage image;
        QVERIFY(image.Create(100, 80));
        image.image().fill(Qt::white);
        QVERIFY(desktop.CopyScreen(topLeft, image));
        CImage inside;
        QVERIFY(inside.Create(50, 40));
        inside.CopyFrom(image);
        QCOMPARE(PatternMismatch(inside, topLeft, tools.client.topLeft()), QString());
        for (const QPoint p : {QPoint(50, 0), QPoint(99, 79), QPoint(0, 40), QPoint(70, 20)})
            QCOMPARE(image.image().pixel(p) & 0xFFFFFF, 0u);
        // Entirely off the screen: all black, still a copy.
        QVERIFY(desktop.CopyScreen({-500, -500}, image));
        QCOMPARE(image.image().pixel(0, 0) & 0xFFFFFF, 0u);
        QCOMPARE(image.image().pixel(99, 79) & 0xFFFFFF, 0u);
    }

    // A copy made after the screen has shrunk or grown since the last one
    // is made for the size it has now: black beyond a smaller screen, the
    // pixels again once it is large as before.
    void copyFollowsAResizedScreen_data() { CopyPaths(); }
    void copyFollowsAResizedScreen() {
        X11Desktop& desktop = Copier();
        CImage image;
        QVERIFY(image.Create(1280, 1024));
        QVERIFY(desktop.CopyScreen({0, 0}, image));
        {
            ShrunkScreen shrunk({1024, 768});
            QVERIFY(shrunk.ok());
            image.image().fill(Qt::white);
            QVERIFY(desktop.CopyScreen({0, 0}, image));
            for (const QPoint p : {QPoint(1024, 0), QPoint(1279, 1023), QPoint(0, 768)})
                QCOMPARE(image.image().pixel(p) & 0xFFFFFF, 0u);
        }
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({1000, 700, 200, 150}));
        XToolGeometry tools;
        QVERIFY(QueryWithXTools(pattern.Id(), tools));
        QTest::qWait(200);
        CImage corner;
        QVERIFY(corner.Create(100, 80));
        const QPoint topLeft = tools.client.topLeft() + QPoint(60, 40);
        QVERIFY(desktop.CopyScreen(topLeft, corner));
        QCOMPARE(PatternMismatch(corner, topLeft, tools.client.topLeft()), QString());
    }

    // Each press comes with the pointer's place and, inside the area, the
    // area as it was at the press; one outside it with no picture; and a
    // handler may end the watch.
    void pressWatchCopiesAtThePress() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({200, 150, 300, 200}, QStringLiteral("pressed")));
        XToolGeometry tools;
        QVERIFY(QueryWithXTools(pattern.Id(), tools));
        QTest::qWait(200);
        const QRect area = tools.client.adjusted(20, 20, -20, -20);
        std::vector<ScreenPress> presses;
        std::unique_ptr<PressWatch> watch;
        QString why;
        watch = m_desktop->WatchPresses(
            [&](ScreenPress& press) {
                presses.push_back(std::move(press));
                if (presses.size() == 3)
                    watch.reset();
            },
            &why);
        QVERIFY2(watch, qPrintable(why));
        watch->SetArea(area);
        watch->SetTitlesWanted(true);
        const QPoint inside = area.topLeft() + QPoint(30, 40), outside(area.right() + 10, 100);
        for (const QPoint p : {inside, outside, inside}) {
            const size_t before = presses.size();
            xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()), "click",
                     "1"});
            QTRY_COMPARE(presses.size(), before + 1);
        }
        QVERIFY(!watch);
        QCOMPARE(presses[0].point, inside);
        QCOMPARE(presses[0].area, area);
        QCOMPARE(presses[0].window, pattern.Id());
        QVERIFY(!presses[0].ours);
        QCOMPARE(presses[0].title, std::optional<QString>(QStringLiteral("pressed")));
        QCOMPARE(PatternMismatch(presses[0].picture, area.topLeft(), tools.client.topLeft()),
                 QString());
        QCOMPARE(presses[1].point, outside);
        QVERIFY(presses[1].area.isEmpty());
        QVERIFY(presses[1].picture.IsNull());
        QVERIFY(!presses[1].title);
        QCOMPARE(presses[2].area, area);
        QCOMPARE(PatternMismatch(presses[2].picture, area.topLeft(), tools.client.topLeft()),
                 QString());
    }

    // Both paths give what xwd reads, and so each other; a second copy
    // through shared memory reuses the segment, a larger one grows it.
    void fullScreenCopyMatchesXwd() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({40, 60, 400, 300}));
        QTest::qWait(200);
        CImage small;
        QVERIFY(small.Create(64, 48));
        QVERIFY(m_desktop->CopyScreen({40, 60}, small));
        CImage shared, plain;
        QVERIFY(shared.Create(1280, 1024));
        QVERIFY(plain.Create(1280, 1024));
        QVERIFY(m_desktop->CopyScreen({0, 0}, shared));
        QVERIFY(m_plain->CopyScreen({0, 0}, plain));
        const QString ppm = QDir(QDir::tempPath()).filePath("pictra-root.ppm");
        bool ok = false;
        RunTool("sh", {"-c", "xwd -root -silent | convert xwd:- " + ppm}, &ok);
        QVERIFY(ok);
        QImage theirs(ppm);
        QFile::remove(ppm);
        QVERIFY(!theirs.isNull());
        const QImage xwd = theirs.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shared.image().convertToFormat(QImage::Format_RGB32), xwd);
        QCOMPARE(plain.image().convertToFormat(QImage::Format_RGB32), xwd);
        QCOMPARE(small.image().convertToFormat(QImage::Format_RGB32), xwd.copy(40, 60, 64, 48));
        QVERIFY(m_desktop->UsesSharedMemory());
    }
};

QTEST_MAIN(TestX11Desktop)
#include "test_x11desktop.moc"
