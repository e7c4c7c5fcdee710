// The program in a Wayland session, as a user drives it: the main window and
// the balloon on XWayland, a native Wayland window (the pattern client) as
// the target. The balloon shows only itself and keeps the place it is
// dragged to; the target region is picked on the frozen screen by dragging
// (and, on sway, by clicking the window), given with `pictra --target`, and
// captured twice with `pictra --capture`; the saved guide's pictures equal
// the compositor's own copy of the region (grim on sway, the portal on
// GNOME) pixel for pixel, balloon included. Built once for each session.
#include "../common/messagerecorder.h"
#include "../common/picturedifference.h"
#include "../common/runtoend.h"
#include "../e2e/xdotool.h"
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "capture/balloongeometry.h"
#include "capture/capturecommands.h"
#include "data/cdata.h"
#include "data/projectfile.h"
#include "platform/cimage.h"
#include "platform/desktop.h"
#include "platform/layoutcopy.h"
#include "platform/sessiontype.h"
#include "platform/swayipc.h"
#include "platform/x11desktop.h"
#include "sessiontools.h"
#include "views/cregionoverlay.h"
#include "views/csizedlg.h"
#include "views/ctutorialdlg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {
const QSize kPattern(400, 300);

// The screen's pixels in the rectangle, as the compositor itself copies them.
QImage CompositorCopy(const QRect& area) {
#ifdef PICTRA_SESSION_GNOME
    // GNOME has no grim: the desktop portal's copy, cut as the program cuts it.
    const PortalScreenshot::Result result = PortalCopy();
    const auto x11 = X11Desktop::Open();
    CImage cut;
    if (result.picture.isNull() || !x11 || !cut.Create(area.width(), area.height()) ||
        !CopyLayoutArea({result.picture, x11->ScreenRect()}, area.topLeft(), cut))
        return {};
    return cut.image().convertToFormat(QImage::Format_RGB32);
#else
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grim.png"));
    if (RunToEnd(QStringLiteral("grim"), {QStringLiteral("-g"),
                                          QStringLiteral("%1,%2 %3x%4")
                                              .arg(area.x())
                                              .arg(area.y())
                                              .arg(area.width())
                                              .arg(area.height()),
                                          file})
            .code != 0)
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
#endif
}

void Keep(const QImage& image, const QString& name) {
    image.save(qEnvironmentVariable("SESSION_LOGS") + QLatin1Char('/') + name);
}

CRegionOverlay* Overlay() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* overlay = qobject_cast<CRegionOverlay*>(w); overlay && overlay->isVisible())
            return overlay;
    return nullptr;
}
} // namespace

class TestWaylandCapture : public QObject {
    Q_OBJECT
    std::unique_ptr<CPictraApp> m_app;
    QProcess m_patternProcess;
    QRect m_pattern; // where the pattern window is, in our screen coordinates

    CMainFrame* Frame() const { return m_app->GetMainWnd(); }
    CTutorialDlg* Balloon() const { return Frame()->m_pBalloon; }

    // The balloon laid out with the text at a screen point, shown there.
    void PlaceBalloon(QPoint at, const QString& text) {
        Balloon()->m_strEdit = text;
        Balloon()->UpdateData(false);
        Balloon()->m_nLeft = at.x();
        Balloon()->m_nTop = at.y();
        Balloon()->SetBalloonText(text, false);
        QTRY_COMPARE(Balloon()->pos(), at);
        QTest::qWait(200); // a frame of the compositor's
    }

    // The balloon as it should look wherever it stands: its own painting
    // inside its shape, and elsewhere what the screen shows without it, as
    // an X server with shaped windows shows it. (The main window is away, so
    // that nothing else changes meanwhile.)
    QString BalloonLooksAsOnX11() {
        Frame()->hide();
        const QRect rect = Balloon()->geometry();
        Balloon()->hide();
        QTest::qWait(300);
        const QImage under = CompositorCopy(rect);
        Balloon()->show();
        QTest::qWait(300);
        const QImage screen = CompositorCopy(rect);
        Frame()->show();
        if (screen.isNull() || under.isNull())
            return QStringLiteral("no copy of the screen");
        const QImage painted = Balloon()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRegion shape = Balloon()->mask();
        QImage expected = under.copy();
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                if (shape.contains(QPoint(x, y)))
                    expected.setPixel(x, y, painted.pixel(x, y) | 0xFF000000);
        const QString difference = PictureDifference(screen, expected);
        if (!difference.isEmpty()) {
            Keep(screen, QStringLiteral("balloon-screen.png"));
            Keep(expected, QStringLiteral("balloon-expected.png"));
        }
        return difference;
    }

    // Runs the target command, doing on the overlay what xdotool is given
    // once it is up, and answering the size dialog with OK.
    void PickWith(const QStringList& onOverlay, bool* overlaySeen = nullptr) {
        QTimer timer;
        timer.setInterval(50);
        QProcess tool;
        bool driven = false;
        connect(&timer, &QTimer::timeout, this, [&] {
            if (auto* dialog = qobject_cast<CSizeDlg*>(QApplication::activeModalWidget())) {
                dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
                return;
            }
            CRegionOverlay* overlay = Overlay();
            if (driven || !overlay || QWidget::keyboardGrabber() != overlay)
                return;
            driven = true;
            if (overlaySeen)
                *overlaySeen = true;
            tool.start(QStringLiteral("xdotool"), onOverlay);
        });
        timer.start();
        Frame()->Pick();
        timer.stop();
        tool.waitForFinished(5000);
    }

private slots:
    void initTestCase() {
        QVERIFY(CurrentSession().wayland);
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(StartPatternWindow(m_patternProcess, kPattern, QStringLiteral("Pattern")));
#ifdef PICTRA_SESSION_GNOME
        QVERIFY(SetScreenshotPermission(QStringLiteral("yes")));
        QTest::qWait(300);
        // The shell places the window itself: find it by its pixels.
        const PortalScreenshot::Result shot = PortalCopy();
        QVERIFY(!shot.picture.isNull());
        const std::optional<QPoint> where = FindPattern(shot.picture);
        QVERIFY2(where, "the pattern window is not on the screen");
        m_pattern = QRect(*where, kPattern);
#else
        m_pattern = QRect(QPoint(700, 250), kPattern);
        const auto ipc = SwayIpc::Open(CurrentSession().swaySocket);
        QVERIFY(ipc);
        QVERIFY(ipc->Request(0, QStringLiteral("[app_id=\"pictra-pattern\"] floating enable, "
                                               "move position %1 %2")
                                    .arg(m_pattern.x())
                                    .arg(m_pattern.y())
                                    .toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto windows = ipc->Windows();
                return windows && SwayWindowAt(*windows, m_pattern.center()) &&
                       SwayWindowAt(*windows, m_pattern.center())->rect == m_pattern;
            }(),
            5000);
#endif
        theData = CData();
        SetMessageBoxHook(RecordMessage);
        m_app = std::make_unique<CPictraApp>();
        QVERIFY(m_app->InitInstance({}));
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
        QVERIFY(TheDesktop().IsAvailable());
        QVERIFY(!TheDesktop().Can(Desktop::Ability::ReadWindows));
    }

    void cleanupTestCase() {
        m_app.reset();
        SetMessageBoxHook(nullptr);
        m_patternProcess.kill();
        m_patternProcess.waitForFinished(2000);
    }

    void init() {
        g_messages.clear();
    }

    // No window manager tiles, frames or moves the balloon: it stands where
    // the program puts it and shows only its outline, tail and text, with
    // each tail.
    void balloonShowsOnlyItself_data() {
        QTest::addColumn<int>("tail");
        QTest::newRow("none") << int(TailNone);
        QTest::newRow("up-left") << int(TailUpLeft);
        QTest::newRow("up-right") << int(TailUpRight);
        QTest::newRow("down-left") << int(TailDownLeft);
        QTest::newRow("down-right") << int(TailDownRight);
    }
    void balloonShowsOnlyItself() {
        QFETCH(int, tail);
        Balloon()->m_nTail = tail;
        PlaceBalloon(m_pattern.topLeft() + QPoint(40, 60), QStringLiteral("ここを押します\nはい"));
        QVERIFY(Balloon()->windowFlags() & Qt::X11BypassWindowManagerHint);
        QVERIFY(Balloon()->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(BalloonLooksAsOnX11(), QString());
    }

    // Dragged with the pointer, the balloon moves itself and stays there.
    void balloonKeepsItsPlaceAfterADrag() {
        PlaceBalloon(m_pattern.topLeft() + QPoint(20, 30), QStringLiteral("ドラッグ"));
        // xdotool's pointer reaches the window on top in XWayland's own
        // stacking, where the compositor puts our main window whenever it
        // focuses it; a real pointer reaches the window the compositor shows
        // under it.
        Balloon()->raise();
        QTest::qWait(100);
        const QPoint before = Balloon()->pos();
        const QRect body = Balloon()->mask().boundingRect();
        QPoint grip = body.center();
        QVERIFY(Balloon()->mask().contains(grip));
        grip += before;
        const QPoint by(90, 50);
        // The pointer comes to rest on the balloon before the press, as a hand's would.
        xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y())});
        QTest::qWait(100);
        xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown",
                 "1", "mousemove", QString::number(grip.x() + 10), QString::number(grip.y() + 5),
                 "mousemove", QString::number(grip.x() + by.x()),
                 QString::number(grip.y() + by.y()), "mouseup", "1"});
        QTRY_COMPARE(Balloon()->pos(), before + by);
        QTest::qWait(300);
        QCOMPARE(Balloon()->pos(), before + by);
        QCOMPARE(QPoint(Balloon()->m_nLeft, Balloon()->m_nTop), before + by);
        QCOMPARE(BalloonLooksAsOnX11(), QString());
        // A layout after the drag keeps the balloon where it was dropped.
        Balloon()->SetBalloonText(QStringLiteral("x"), false);
        QTest::qWait(200);
        QCOMPARE(Balloon()->pos(), before + by);
    }

    // The target command shows the frozen screen; a drag on it is the region.
    void pickByDragging() {
        const QPoint from = m_pattern.topLeft() + QPoint(30, 20);
        const QPoint to = from + QPoint(250, 180);
        bool overlaySeen = false;
        PickWith({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown",
                  "1", "mousemove", QString::number(from.x() + 40), QString::number(from.y() + 30),
                  "mousemove", QString::number(to.x()), QString::number(to.y()), "mouseup", "1"},
                 &overlaySeen);
        QVERIFY(overlaySeen);
        QCOMPARE(g_messages, QStringList());
        QVERIFY(Frame()->m_bTargetRegion);
        QCOMPARE(theData.targetRect, CRect::fromQRect(QRect(from, QSize(250, 180))));
        QVERIFY(Frame()->isVisible());
        QVERIFY(Balloon()->isVisible());
        QCOMPARE(Frame()->statusBar()->findChild<QLabel*>(QStringLiteral("target"))->text(),
                 TargetRegionStatus(theData.targetRect));
    }

    // Escape leaves the target as it was.
    void pickGivenUp() {
        const CRect before = theData.targetRect;
        bool overlaySeen = false;
        PickWith({"key", "Escape"}, &overlaySeen);
        QVERIFY(overlaySeen);
        QCOMPARE(theData.targetRect, before);
        QVERIFY(Frame()->isVisible());
    }

#ifndef PICTRA_SESSION_GNOME
    // sway tells where windows are: a click takes the window under it.
    void pickByClickingTheWindow() {
        const QPoint at = m_pattern.center();
        PickWith({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        QCOMPARE(theData.targetRect, CRect::fromQRect(m_pattern));
    }
#endif

    // Commands from another process: the target, then two captures; the
    // saved guide holds what the compositor showed of the region.
    void commandsCaptureAndTheGuideKeepsIt() {
        const QRect region = m_pattern.adjusted(10, 10, -10, -10);
        ProgramRun run = RunToEnd(QStringLiteral("pictra"),
                                  {QStringLiteral("--target"), QStringLiteral("%1,%2,%3,%4")
                                                                   .arg(region.x())
                                                                   .arg(region.y())
                                                                   .arg(region.width())
                                                                   .arg(region.height())});
        QCOMPARE(run.code, 0);
        QCOMPARE(theData.targetRect, CRect::fromQRect(region));

        const QString texts[] = {QStringLiteral("一つ目の手順"),
                                 QStringLiteral("二つ目の手順\r\n二行目")};
        QImage references[2];
        for (int i = 0; i < 2; ++i) {
            PlaceBalloon(region.topLeft() + QPoint(30 + 60 * i, 40 + 30 * i), texts[i]);
            run = RunToEnd(QStringLiteral("pictra"), {QStringLiteral("--capture")});
            QVERIFY2(run.code == 0, qPrintable(run.err));
            QCOMPARE(theData.PageCount(), i + 1);
            // What the compositor shows of the region with the main window
            // away, as during the capture.
            Frame()->hide();
            QTest::qWait(300);
            references[i] = CompositorCopy(region);
            Frame()->show();
            QVERIFY(!references[i].isNull());
            const QImage page =
                theData.pages[size_t(i)].image.Pixels().image().convertToFormat(QImage::Format_RGB32);
            const QString difference = PictureDifference(page, references[i]);
            if (!difference.isEmpty()) {
                Keep(page, QStringLiteral("page-%1.png").arg(i));
                Keep(references[i], QStringLiteral("reference-%1.png").arg(i));
            }
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
        QCOMPARE(g_messages, QStringList());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("guide.pictra"));
        QVERIFY(Frame()->GetDocument()->DoSave(path));
        CData saved;
        QVERIFY(ReadProject(path, saved).Ok());
        LoadPictures(path, saved);
        QCOMPARE(saved.PageCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const CDataList& page = saved.pages[size_t(i)];
            QCOMPARE(page.captureNumber, i);
            QCOMPARE(page.description, DescriptionFromEditText(texts[i]));
            QCOMPARE(PictureDifference(page.image.Pixels().image().convertToFormat(QImage::Format_RGB32),
                                       references[i]),
                     QString());
        }
    }
};

QTEST_MAIN(TestWaylandCapture)
#include "test_waylandcapture.moc"
