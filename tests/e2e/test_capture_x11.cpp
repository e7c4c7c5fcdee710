// Picking and capturing on a real X server with a real window manager, through
// the main window's own commands: the pattern window of another process is the
// target, the balloon floats over it, and the pages' pictures are compared
// with what ImageMagick's import reads from the screen. Run plain and with
// QT_SCALE_FACTOR 1.5 and 2: the pictures are in physical pixels either way.
#include "../common/messagerecorder.h"
#include "../common/picturedifference.h"
#include "app/cmainframe.h"
#include "app/commandids.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "capture/capturecommands.h"
#include "capturedriver.h"
#include "data/cdata.h"
#include "foreignwindow.h"
#include "patternpixel.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "views/csizedlg.h"
#include "views/ctutorialdlg.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
const QColor kFill(255, 250, 230); // the default balloon colour

QImage Picture(const CDataList& page) {
    return page.image.Pixels().image().convertToFormat(QImage::Format_RGB32);
}

// The first pixel of the picture's part at area (screen coordinates) that
// differs from the pattern of a client area whose corner is at client; empty
// when all match.
QString PatternMismatch(const QImage& picture, QPoint pictureOrigin, const QRect& area,
                        QPoint client) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const PatternRgb p = PatternPixel(x - client.x(), y - client.y());
            if (picture.pixel(x - pictureOrigin.x(), y - pictureOrigin.y()) != qRgb(p.r, p.g, p.b))
                return QStringLiteral("screen pixel %1,%2 is %3 not %4")
                    .arg(x)
                    .arg(y)
                    .arg(picture.pixel(x - pictureOrigin.x(), y - pictureOrigin.y()) & 0xFFFFFF, 6,
                         16)
                    .arg(qRgb(p.r, p.g, p.b) & 0xFFFFFF, 6, 16);
        }
    return {};
}
} // namespace

class TestCaptureX11 : public QObject {
    Q_OBJECT
    std::unique_ptr<CPictraApp> m_app;

    CMainFrame* Frame() const { return m_app->GetMainWnd(); }
    CTutorialDlg* Balloon() const { return Frame()->m_pBalloon; }

    void Pick(SizeAnswer& answer) { PickAnswering(Frame(), answer); }

    void Capture() { Frame()->Action(ID_CAPTURE)->trigger(); }

    // Places the balloon with its top-left corner at about a physical screen
    // point (on the grid of the scale factor).
    void PlaceBalloon(QPoint physical) {
        const qreal dpr = Balloon()->devicePixelRatioF();
        Balloon()->m_nLeft = int(physical.x() / dpr);
        Balloon()->m_nTop = int(physical.y() / dpr);
        Balloon()->SetBalloonText(Balloon()->m_strEdit, false);
        const QPoint expected(qRound(Balloon()->m_nLeft * dpr), qRound(Balloon()->m_nTop * dpr));
        QTRY_COMPARE(TheDesktop().WindowRect(Balloon()->winId())->topLeft(), expected);
    }

    QImage CaptureReadingTheScreen(bool* frameVisibleDuringPause = nullptr) {
        return ::CaptureReadingTheScreen(Frame(), frameVisibleDuringPause);
    }

private slots:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
        QVERIFY(TheDesktop().IsAvailable());
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(qApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }

    void init() {
        theData = CData();
        g_messages.clear();
        SetMessageBoxHook(RecordMessage);
        m_app = std::make_unique<CPictraApp>();
        QVERIFY(m_app->InitInstance({}));
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
    }
    void cleanup() {
        m_app.reset();
        SetMessageBoxHook(nullptr);
    }

    void pickShowsTheOuterSizeAndResizes() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({500, 200, 300, 200}));
        XToolGeometry before;
        QVERIFY(QueryWithXTools(pattern.Id(), before));

        SizeAnswer answer;
        answer.enter = QSize(450, 330);
        Pick(answer);
        QVERIFY(answer.seen);
        QCOMPARE(answer.shown, before.Outer().size());
        QVERIFY(!answer.frameVisible);
        QVERIFY(!answer.balloonVisible);
        QVERIFY(Frame()->isVisible());
        QVERIFY(Balloon()->isVisible());
        QCOMPARE(Frame()->m_hTargetWnd, pattern.Id());
        QVERIFY(Frame()->m_pTargetWnd);

        XToolGeometry after;
        QVERIFY(QueryWithXTools(pattern.Id(), after));
        QCOMPARE(after.Outer(), QRect(before.Outer().topLeft(), QSize(450, 330)));
        QCOMPARE(theData.targetRect, CRect::fromQRect(after.Outer()));
        // The status bar names the window picked.
        auto* pane = Frame()->statusBar()->findChild<QLabel*>("target");
        QVERIFY(pane && pane->isVisible());
        QCOMPARE(pane->text(), QString::fromUtf8("ターゲット: 「pattern」 450 x 330"));
    }

    void minimizedTargetGivesTheDesktop() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({500, 200, 300, 200}));
        XToolGeometry before;
        QVERIFY(QueryWithXTools(pattern.Id(), before));
        RunTool("xdotool", {"windowminimize", QString::number(pattern.Id())});
        QTRY_VERIFY(TheDesktop().IsMinimized(pattern.Id()));

        SizeAnswer answer;
        answer.enter = QSize(200, 200);
        Pick(answer);
        QCOMPARE(answer.shown, QSize(1280, 1024));
        QCOMPARE(theData.targetRect, (CRect{0, 0, 1280, 1024}));
        // Whether the window manager still called it active or not, the
        // minimized window is neither shown nor resized.
        QVERIFY(Frame()->m_hTargetWnd == 0 || Frame()->m_hTargetWnd == pattern.Id());
        QVERIFY(TheDesktop().IsMinimized(pattern.Id()));
        XToolGeometry after;
        QVERIFY(QueryWithXTools(pattern.Id(), after));
        QCOMPARE(after.client.size(), before.client.size());
        QVERIFY(Frame()->isVisible());
    }

    void noWindowGivesTheDesktopAndTheCaptureRefuses() {
        SizeAnswer answer;
        Pick(answer);
        QCOMPARE(answer.shown, QSize(1280, 1024));
        QVERIFY(!Frame()->m_pTargetWnd);
        QCOMPARE(Frame()->m_hTargetWnd, WId(0));
        QCOMPARE(Frame()->statusBar()->findChild<QLabel*>("target")->text(),
                 QString::fromUtf8("ターゲットのウィンドウが見つかりませんでした"));
        Capture();
        QCOMPARE(g_messages, QStringList{NoTargetMessage()});
        QCOMPARE(theData.PageCount(), 0);
        QVERIFY(Frame()->isVisible());
        QVERIFY(!Frame()->GetDocument()->IsModified());
    }

    void captureHasTheBalloonAndNotTheFrame() {
        // The target lies partly where the main window stands.
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({100, 150, 500, 400}));
        SizeAnswer answer;
        Pick(answer);
        QCOMPARE(Frame()->m_hTargetWnd, pattern.Id());
        XToolGeometry tools;
        QVERIFY(QueryWithXTools(pattern.Id(), tools));
        const auto frameRect = TheDesktop().WindowRect(Frame()->winId());
        QVERIFY(frameRect);

        // Two lines typed into the open edit box.
        PlaceBalloon(tools.client.topLeft() + QPoint(230, 150));
        Balloon()->OnNcLButtonDblClk();
        QVERIFY(Balloon()->EditBox()->isVisible());
        Balloon()->EditBox()->setFocus();
        QTest::keyClicks(Balloon()->EditBox(), "line1");
        QTest::keyClick(Balloon()->EditBox(), Qt::Key_Return);
        QTest::keyClicks(Balloon()->EditBox(), "line2");

        bool frameVisible = true;
        const QImage screen = CaptureReadingTheScreen(&frameVisible);
        QVERIFY(!frameVisible);
        QCOMPARE(g_messages, QStringList());
        QCOMPARE(theData.PageCount(), 1);
        const CDataList& page = theData.pages[0];
        QCOMPARE(page.captureNumber, 0);
        QCOMPARE(page.description, QStringLiteral("line1<br />line2"));
        QCOMPARE(theData.selectedIndex, 0);
        QVERIFY(Frame()->GetDocument()->IsModified());
        QVERIFY(!Balloon()->EditBox()->isVisible());
        QVERIFY(Frame()->isVisible());
        QCOMPARE(theData.targetRect, CRect::fromQRect(tools.Outer()));
        QCOMPARE(page.image.GetWidth(), tools.Outer().width());
        QCOMPARE(page.image.GetHeight(), tools.Outer().height());
        QVERIFY(!screen.isNull());
        // The typing left the focus on the balloon, so the window manager's
        // title bar of the target turns active only after the pause, when the
        // capture activates it: the window's own area is what the screen showed.
        const QRect clientInPicture = tools.client.translated(-tools.Outer().topLeft());
        QCOMPARE(PictureDifference(Picture(page).copy(clientInPicture), screen.copy(tools.client)),
                 QString());

        // The balloon is in the picture where it stands on screen.
        const QImage picture = Picture(page);
        const QPoint origin = tools.Outer().topLeft();
        const auto balloonRect = TheDesktop().WindowRect(Balloon()->winId());
        QVERIFY(balloonRect);
        const QPoint inBalloon = balloonRect->bottomRight() - QPoint(3, 3) - origin;
        QCOMPARE(QColor(picture.pixel(inBalloon)), kFill);
        // Where the main window stood, the picture shows the target.
        const QRect underFrame = (*frameRect & tools.client).adjusted(0, 0, 0, -1);
        QVERIFY(!underFrame.isEmpty());
        const QRect strip(underFrame.left(), underFrame.bottom() - 20, underFrame.width(), 20);
        QVERIFY(!strip.intersects(*balloonRect));
        QCOMPARE(PatternMismatch(picture, origin, strip, tools.client.topLeft()), QString());

        // The balloon moved off the target: not in the next picture.
        PlaceBalloon(tools.Outer().bottomRight() + QPoint(40, 40));
        Capture();
        QCOMPARE(theData.PageCount(), 2);
        QCOMPARE(theData.pages[1].captureNumber, 1);
        QCOMPARE(theData.pages[1].description, QStringLiteral("line1<br />line2"));
        QCOMPARE(theData.selectedIndex, 1);
        QCOMPARE(PatternMismatch(Picture(theData.pages[1]), origin, tools.client,
                                 tools.client.topLeft()),
                 QString());
    }

    void captureFollowsAMovedTarget() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({400, 200, 260, 180}));
        SizeAnswer answer;
        Pick(answer);
        QCOMPARE(Frame()->m_hTargetWnd, pattern.Id());
        PlaceBalloon({1100, 900});
        RunTool("xdotool", {"windowmove", QString::number(pattern.Id()), "650", "420"});
        XToolGeometry moved;
        QTRY_VERIFY(QueryWithXTools(pattern.Id(), moved) &&
                    moved.Outer().topLeft() == QPoint(650, 420));
        const QImage screen = CaptureReadingTheScreen();
        QCOMPARE(theData.PageCount(), 1);
        QCOMPARE(theData.targetRect, CRect::fromQRect(moved.Outer()));
        QCOMPARE(PatternMismatch(Picture(theData.pages[0]), moved.Outer().topLeft(), moved.client,
                                 moved.client.topLeft()),
                 QString());
        QCOMPARE(PictureDifference(Picture(theData.pages[0]), screen.copy(moved.Outer())),
                 QString());
    }

    // X lets a window grow to 32767 x 32767, a picture too large to make: the
    // capture says so and adds no page.
    void targetTooLargeForAPictureIsRefused() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({400, 200, 260, 180}));
        SizeAnswer answer;
        Pick(answer);
        QCOMPARE(Frame()->m_hTargetWnd, pattern.Id());
        RunTool("xdotool", {"windowsize", QString::number(pattern.Id()), "32767", "32767"});
        QTRY_VERIFY(TheDesktop().WindowRect(pattern.Id())->width() > 30000);
        const QRect huge = *TheDesktop().WindowRect(pattern.Id());
        Capture();
        QCOMPARE(g_messages, QStringList{QString::fromUtf8(
                                             "キャプチャできません。%1 x %2 ピクセルの画像は作れ"
                                             "ません。ターゲットのウィンドウを小さくしてください。")
                                             .arg(huge.width())
                                             .arg(huge.height())});
        QCOMPARE(theData.PageCount(), 0);
        QCOMPARE(theData.nextCaptureNumber, 0);
        QVERIFY(!Frame()->GetDocument()->IsModified());
        QVERIFY(Frame()->isVisible());
    }

    void targetClosedAfterPickingIsRefused() {
        ForeignWindow pattern;
        QVERIFY(pattern.StartPattern({400, 200, 260, 180}));
        SizeAnswer answer;
        Pick(answer);
        QCOMPARE(Frame()->m_hTargetWnd, pattern.Id());
        pattern.Kill();
        QTRY_VERIFY(!TheDesktop().Exists(Frame()->m_hTargetWnd));
        Capture();
        QCOMPARE(g_messages, QStringList{NoTargetMessage()});
        QCOMPARE(theData.PageCount(), 0);
        QVERIFY(Frame()->isVisible());
    }
};

QTEST_MAIN(TestCaptureX11)
#include "test_capture_x11.moc"
