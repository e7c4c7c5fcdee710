// A program that draws its own title bar and keeps invisible shadows around
// its window, under a compositing window manager: gtk3-demo under xfwm4 with
// its compositor on (GTK then declares the shadows in _GTK_FRAME_EXTENTS and
// no decorations in _NET_FRAME_EXTENTS). The target is the window the user
// sees: the size dialog proposes its size, a size entered is the size it gets,
// and the pages hold the window without its shadows and the desktop behind.
#include "../common/messagerecorder.h"
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "capturedriver.h"
#include "data/cdata.h"
#include "foreignwindow.h"
#include "platform/desktop.h"

#include <QtTest>

#include <memory>

namespace {
// The mean grey of a line of the image, its two ends left out (rounded
// corners show the desktop there).
int MeanGrey(const QImage& image, QPoint from, QPoint step, int count) {
    const int skip = count / 10;
    qint64 sum = 0;
    int n = 0;
    for (int i = skip; i < count - skip; ++i) {
        const QPoint p = from + step * i;
        sum += qGray(image.pixel(p));
        ++n;
    }
    return n ? int(sum / n) : -1;
}

// The mean grey of the four edge lines of rect in image, and of the four lines
// `out` pixels outside them; empty when every edge is window and every line
// outside is shadow over the black desktop.
QString EdgeMismatch(const QImage& image, const QRect& rect, int out) {
    struct Line {
        const char* name;
        QPoint from;
        QPoint step;
        QPoint outside;
        int count;
    };
    const Line lines[] = {
        {"top", rect.topLeft(), {1, 0}, {0, -out}, rect.width()},
        {"bottom", rect.bottomLeft(), {1, 0}, {0, out}, rect.width()},
        {"left", rect.topLeft(), {0, 1}, {-out, 0}, rect.height()},
        {"right", rect.topRight(), {0, 1}, {out, 0}, rect.height()},
    };
    QStringList wrong;
    for (const Line& l : lines) {
        const int inside = MeanGrey(image, l.from, l.step, l.count);
        if (inside < 100)
            wrong << QStringLiteral("%1 edge is dark (%2)").arg(l.name).arg(inside);
        if (out) {
            const int outside = MeanGrey(image, l.from + l.outside, l.step, l.count);
            if (outside > 60)
                wrong
                    << QStringLiteral("outside the %1 edge is light (%2)").arg(l.name).arg(outside);
        }
    }
    return wrong.join(QStringLiteral("; "));
}
} // namespace

class TestGtkFrameX11 : public QObject {
    Q_OBJECT
    ForeignWindow m_demo;
    std::unique_ptr<CPictraApp> m_app;

    CMainFrame* Frame() const { return m_app->GetMainWnd(); }

    // gtk3-demo's geometry once it has declared its shadows.
    bool DemoGeometry(XToolGeometry& tools) {
        return QTest::qWaitFor(
            [&] { return QueryWithXTools(m_demo.Id(), tools) && !tools.shadows.isNull(); }, 10000);
    }

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
        QVERIFY(TheDesktop().IsAvailable());
    }

    void init() {
        theData = CData();
        g_messages.clear();
        SetMessageBoxHook(RecordMessage);
        QVERIFY(m_demo.StartProgram("gtk3-demo"));
        XToolGeometry tools;
        QVERIFY2(DemoGeometry(tools), "gtk3-demo declares its shadows under xfwm4's compositor");
        // Clear of the screen's edges and of the main window at the top left.
        const QPoint client = QPoint(350, 180) - QPoint(tools.shadows.left(), tools.shadows.top());
        RunTool("xdotool", {"windowmove", QString::number(m_demo.Id()), QString::number(client.x()),
                            QString::number(client.y())});
        QTRY_VERIFY(QueryWithXTools(m_demo.Id(), tools) &&
                    tools.Outer().topLeft() == QPoint(350, 180));
        RunTool("xdotool", {"windowactivate", "--sync", QString::number(m_demo.Id())});
    }
    void cleanup() {
        m_app.reset();
        m_demo.Kill();
        SetMessageBoxHook(nullptr);
    }

    void rectangleIsTheVisibleWindow() {
        XToolGeometry tools;
        QVERIFY(DemoGeometry(tools));
        QCOMPARE(tools.left + tools.right + tools.top + tools.bottom, 0);
        const auto rect = TheDesktop().WindowRect(m_demo.Id());
        QVERIFY(rect);
        QCOMPARE(*rect, tools.Outer());
        QCOMPARE(*rect, tools.client.marginsRemoved(tools.shadows));
        QTest::qWait(300); // painted
        const QImage screen = ScreenByImport();
        QVERIFY(!screen.isNull());
        QCOMPARE(EdgeMismatch(screen, *rect, 3), QString());
    }

    void resizeGivesTheVisibleWindowTheSize_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("640 x 480") << QSize(640, 480);
        QTest::newRow("odd") << QSize(701, 523);
    }
    void resizeGivesTheVisibleWindowTheSize() {
        QFETCH(QSize, size);
        const auto before = TheDesktop().WindowRect(m_demo.Id());
        QVERIFY(before);
        const auto after = TheDesktop().ResizeWindow(m_demo.Id(), size);
        QVERIFY(after);
        QCOMPARE(*after, QRect(before->topLeft(), size));
        XToolGeometry tools;
        QVERIFY(DemoGeometry(tools));
        QCOMPARE(tools.Outer(), *after);
        QCOMPARE(tools.client.size(), size.grownBy(tools.shadows));
    }

    // The whole way through the program: pick, the dialog, the resize, a page.
    void pageIsTheVisibleWindow() {
        m_app = std::make_unique<CPictraApp>();
        QVERIFY(m_app->InitInstance({}));
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
        XToolGeometry before;
        QVERIFY(DemoGeometry(before));

        SizeAnswer answer;
        answer.enter = QSize(640, 480);
        PickAnswering(Frame(), answer);
        QVERIFY(answer.seen);
        QCOMPARE(Frame()->m_hTargetWnd, m_demo.Id());
        QCOMPARE(answer.shown, before.Outer().size());
        XToolGeometry after;
        QVERIFY(DemoGeometry(after));
        QCOMPARE(after.Outer(), QRect(before.Outer().topLeft(), QSize(640, 480)));
        QCOMPARE(theData.targetRect, CRect::fromQRect(after.Outer()));

        // The balloon stays clear of the window.
        Frame()->m_pBalloon->m_nLeft = 1100;
        Frame()->m_pBalloon->m_nTop = 900;
        Frame()->m_pBalloon->SetBalloonText(QString(), false);
        const QImage screen = CaptureReadingTheScreen(Frame());
        QCOMPARE(g_messages, QStringList());
        QCOMPARE(theData.PageCount(), 1);
        const QImage picture =
            theData.pages[0].image.Pixels().image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(640, 480));
        // (GTK animates the change of focus while the capture waits, so the
        // screen of the middle of the pause is not exactly the page.)
        QCOMPARE(EdgeMismatch(picture, picture.rect(), 0), QString());
        QCOMPARE(EdgeMismatch(screen, after.Outer(), 3), QString());
    }
};

QTEST_MAIN(TestGtkFrameX11)
#include "test_gtkframe_x11.moc"
