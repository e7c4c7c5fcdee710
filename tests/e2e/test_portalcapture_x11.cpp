// The target and capture commands of the main window over the Wayland
// desktop layer when it copies through the desktop portal, against the
// stand-in portal on a bus of the test's own (the windows on Xvfb): the
// frozen screen to pick the region on is the portal's picture; a capture
// makes its page from the portal's picture; while the desktop is slow to
// answer the status bar says it is asking; a refusal, a missing portal, no
// answer and an unreadable picture each give their message and no page.
#include "../common/messagerecorder.h"
#include "../common/standinportal.h"
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "app/framecapturehost.h"
#include "capture/capturecommands.h"
#include "capturedriver.h"
#include "data/cdata.h"
#include "patternpixel.h"
#include "platform/portalscreenshot.h"
#include "platform/waylanddesktop.h"
#include "views/cregionoverlay.h"
#include "views/csizedlg.h"
#include "xdotool.h"

#include <QApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {
const QRect kRegion(100, 80, 320, 200);

QString PatternDifference(const QImage& picture, QPoint origin) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const PatternRgb p = PatternPixel(origin.x() + x, origin.y() + y);
            if ((picture.pixel(x, y) & 0xFFFFFF) != (qRgb(p.r, p.g, p.b) & 0xFFFFFF))
                return QStringLiteral("pixel %1,%2").arg(x).arg(y);
        }
    return {};
}
} // namespace

class TestPortalCaptureX11 : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<CPictraApp> m_app;
    int m_connections = 0;

    CMainFrame* Frame() const { return m_app->GetMainWnd(); }

    // The Wayland desktop layer copying through the portal on the test's bus.
    std::unique_ptr<WaylandDesktop> PortalDesktop(int answerLimitMs = 0) {
        SessionType session;
        session.wayland = true;
        session.x11Display = true;
        WaylandDesktop::Options options;
        options.portalOnly = true;
        options.bus = m_bus->Connect(QStringLiteral("portal-%1").arg(++m_connections));
        options.answerLimitMs = answerLimitMs;
        auto desktop = WaylandDesktop::Open(session, std::move(options));
        if (desktop)
            desktop->SetObserver(Frame());
        return desktop;
    }

    // The region as `pictra --target` gives it, then one capture; what the
    // user was told.
    QStringList CaptureRegion(Desktop& desktop) {
        FrameCaptureHost host(*Frame());
        TargetArea(host, desktop, theData, kRegion);
        CaptureTarget(host, desktop, theData);
        return host.Messages();
    }

private slots:
    void initTestCase() {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->IsValid());
        SetMessageBoxHook(RecordMessage);
    }
    void init() {
        theData = CData();
        g_messages.clear();
        m_app = std::make_unique<CPictraApp>();
        QVERIFY(m_app->InitInstance({}));
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
    }
    void cleanup() { m_app.reset(); }
    void cleanupTestCase() { SetMessageBoxHook(nullptr); }

    // The target command shows the portal's picture of the screen, frozen;
    // the rectangle dragged on it is the region.
    void pickShowsTheFrozenScreen() {
        StandIn portal(*m_bus, {"--size", "1280x1024"});
        QVERIFY(portal.IsReady());
        const auto desktop = PortalDesktop();
        QVERIFY(desktop);
        QVERIFY(!desktop->Can(Desktop::Ability::ReadWindows));
        QVERIFY(!desktop->Can(Desktop::Ability::LocateWindows)); // no sway here

        QImage shown;
        bool driven = false, dialogSeen = false;
        QProcess tool;
        QTimer driver;
        driver.setInterval(50);
        connect(&driver, &QTimer::timeout, this, [&] {
            if (auto* dialog = qobject_cast<CSizeDlg*>(QApplication::activeModalWidget())) {
                dialogSeen = true;
                dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
                return;
            }
            QWidget* overlay = QWidget::keyboardGrabber();
            if (driven || !qobject_cast<CRegionOverlay*>(overlay))
                return;
            driven = true;
            QTest::qWait(200);
            shown = ScreenByImport();
            tool.start(QStringLiteral("xdotool"),
                       {"mousemove", "100", "80", "mousedown", "1", "mousemove", "200", "150",
                        "mousemove", "420", "280", "mouseup", "1"});
        });
        driver.start();
        FrameCaptureHost host(*Frame());
        PickForegroundWindow(host, *desktop, theData);
        driver.stop();
        tool.waitForFinished(5000);

        QVERIFY(!shown.isNull());
        // Away from the hint at the top, the screen shows the portal's picture.
        QCOMPARE(PatternDifference(shown.copy(0, 100, 1280, 900), QPoint(0, 100)), QString());
        QVERIFY(dialogSeen);
        QCOMPARE(host.Messages(), QStringList());
        QVERIFY(Frame()->m_bTargetRegion);
        QCOMPARE(theData.targetRect, CRect::fromQRect(kRegion));
        QVERIFY(Frame()->isVisible());
        QVERIFY(Frame()->m_pBalloon->isVisible());
    }

    // The page is the region of the portal's picture, the next number, the
    // balloon's text; the portal's file is gone.
    void captureMakesThePage() {
        QTemporaryDir files;
        StandIn portal(*m_bus, {"--size", "1280x1024", "--dir", files.path()});
        QVERIFY(portal.IsReady());
        const auto desktop = PortalDesktop();
        Frame()->m_pBalloon->m_strEdit = QStringLiteral("説明");
        Frame()->m_pBalloon->UpdateData(false);
        QCOMPARE(CaptureRegion(*desktop), QStringList());
        QCOMPARE(theData.PageCount(), 1);
        const CDataList& page = theData.pages[0];
        QCOMPARE(page.captureNumber, 0);
        QCOMPARE(page.description, QStringLiteral("説明"));
        QCOMPARE(page.image.GetWidth(), kRegion.width());
        QCOMPARE(PatternDifference(page.image.Pixels().image(), kRegion.topLeft()), QString());
        QCOMPARE(QDir(files.path()).entryList(QDir::Files), QStringList());
        QVERIFY(Frame()->isVisible());
    }

    // A desktop slow to answer is asking the user: the status bar says so
    // while the main window is up, before the capture hides it.
    void statusBarSaysTheDesktopIsAsking() {
        StandIn portal(*m_bus, {"--size", "1280x1024", "--delay", "2000"});
        QVERIFY(portal.IsReady());
        const auto desktop = PortalDesktop();
        QString during;
        bool frameVisible = false;
        QTimer::singleShot(PortalScreenshot::kAskingAfterMs + 500, this, [&] {
            during = Frame()->statusBar()->currentMessage();
            frameVisible = Frame()->isVisible();
        });
        QCOMPARE(CaptureRegion(*desktop), QStringList());
        QCOMPARE(during, PortalScreenshot::AskingMessage());
        QVERIFY(frameVisible);
        QCOMPARE(Frame()->statusBar()->currentMessage(), QString::fromUtf8("レディ"));
        QCOMPARE(theData.PageCount(), 1);
    }

    // Each failure: its message, no page, no number taken, our windows up.
    void failuresAddNothing_data() {
        QTest::addColumn<QStringList>("portalArgs"); // empty: no portal on the bus
        QTest::addColumn<int>("answerLimitMs");
        QTest::addColumn<QString>("saying");
        QTest::newRow("refused") << QStringList{"--mode", "code", "--code", "2"} << 0
                                 << "DeletePermission";
        QTest::newRow("question cancelled")
            << QStringList{"--mode", "code", "--code", "1"} << 0 << "ピクチャのフォルダー";
        QTest::newRow("no portal") << QStringList() << 0 << "xdg-desktop-portal";
        QTest::newRow("no answer")
            << QStringList{"--mode", "silent"} << 1500 << "答えがありませんでした";
        QTest::newRow("unreadable picture")
            << QStringList{"--mode", "unreadable"} << 0 << "画像を読み込めません";
    }
    void failuresAddNothing() {
        QFETCH(QStringList, portalArgs);
        QFETCH(int, answerLimitMs);
        QFETCH(QString, saying);
        std::unique_ptr<StandIn> portal;
        if (!portalArgs.isEmpty()) {
            portal = std::make_unique<StandIn>(*m_bus, portalArgs);
            QVERIFY(portal->IsReady());
        }
        const auto desktop = PortalDesktop(answerLimitMs);
        theData.nextCaptureNumber = 5;
        const QStringList told = CaptureRegion(*desktop);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(
                     QStringLiteral("キャプチャできません。画面をコピーできませんでした。\n")),
                 qPrintable(told.first()));
        QVERIFY2(told.first().contains(saying), qPrintable(told.first()));
        QCOMPARE(g_messages, told);
        QCOMPARE(theData.PageCount(), 0);
        QCOMPARE(theData.nextCaptureNumber, 5);
        QVERIFY(!Frame()->GetDocument()->IsModified());
        QVERIFY(Frame()->isVisible());
        QVERIFY(Frame()->m_pBalloon->isVisible());
    }
};

QTEST_MAIN(TestPortalCaptureX11)
#include "test_portalcapture_x11.moc"
