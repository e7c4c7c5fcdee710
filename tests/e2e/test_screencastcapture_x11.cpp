// The capture of the main window over the Wayland desktop layer reading the
// desktop portal's screen-cast stream, against the stand-in portal on a bus
// of the test's own sharing a real PipeWire node (the tests' pattern source,
// a PipeWire daemon of the test's own; the windows on Xvfb). The stream's
// pattern is shifted against the screenshot's, so each page shows which way
// it was copied: pages from the stream's latest picture, the restore token
// kept in the settings and sent at the next start, and a stream refused,
// cancelled, without a remote or ended by the desktop falling back to the
// screenshot with a word in the status bar.
#include "../common/messagerecorder.h"
#include "../common/picturedifference.h"
#include "../common/pipewiresession.h"
#include "../common/standinportal.h"
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "app/framecapturehost.h"
#include "capture/capturecommands.h"
#include "data/cdata.h"
#include "platform/screencastportal.h"
#include "platform/waylanddesktop.h"

#include <QSettings>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {
const QSize kScreen(1280, 1024);
const QRect kRegion(100, 80, 320, 200);
// The stream's pattern is this far to the right of the screenshot's.
constexpr int kStreamPhase = 3;

QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"));
}
QString StoredToken() {
    return UserSettings().value(QLatin1String(WaylandDesktop::kRestoreTokenKey)).toString();
}
} // namespace

class TestScreenCastCaptureX11 : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<PipeWireSession> m_pipewire;
    std::unique_ptr<PatternSource> m_source;
    std::unique_ptr<CPictraApp> m_app;
    int m_connections = 0;

    CMainFrame* Frame() const { return m_app->GetMainWnd(); }

    QStringList PortalArgs(const QString& castMode) const {
        return {
            "--size",       QStringLiteral("%1x%2").arg(kScreen.width()).arg(kScreen.height()),
            "--screencast", castMode,
            "--node",       QString::number(m_source->Node()),
            "--pipewire",   m_pipewire->Socket(),
            "--cast-rect",  QStringLiteral("0,0,%1,%2").arg(kScreen.width()).arg(kScreen.height())};
    }

    // The Wayland desktop layer as where the compositor has no copy of its
    // own: the portal on the test's bus.
    std::unique_ptr<WaylandDesktop> PortalDesktop() {
        SessionType session;
        session.wayland = true;
        session.x11Display = true;
        WaylandDesktop::Options options;
        options.portalOnly = true;
        options.bus = m_bus->Connect(QStringLiteral("portal-%1").arg(++m_connections));
        auto desktop = WaylandDesktop::Open(session, std::move(options));
        if (desktop)
            desktop->SetObserver(Frame());
        return desktop;
    }

    // The region as `pictra --target` gives it, then one capture; what the
    // user was told in message boxes.
    QStringList CaptureRegion(Desktop& desktop) {
        FrameCaptureHost host(*Frame());
        TargetArea(host, desktop, theData, kRegion);
        CaptureTarget(host, desktop, theData);
        return host.Messages();
    }

    QString LastPageDifference(int phase) const {
        if (theData.pages.empty())
            return QStringLiteral("no page");
        return PictureDifference(theData.pages.back().image.Pixels().image(),
                                 PatternPicture(kRegion, phase));
    }

private slots:
    void initTestCase() {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->IsValid());
        m_pipewire = std::make_unique<PipeWireSession>(*m_bus);
        QVERIFY(m_pipewire->IsValid());
        m_source = std::make_unique<PatternSource>(*m_pipewire, kScreen);
        QVERIFY(m_source->Node() != 0);
        SetMessageBoxHook(RecordMessage);
    }
    void init() {
        UserSettings().remove(QLatin1String(WaylandDesktop::kRestoreTokenKey));
        QVERIFY(m_source->SetPhase(kStreamPhase, false));
        theData = CData();
        g_messages.clear();
        m_app = std::make_unique<CPictraApp>();
        QVERIFY(m_app->InitInstance({}));
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
    }
    void cleanup() { m_app.reset(); }
    void cleanupTestCase() {
        SetMessageBoxHook(nullptr);
        m_source.reset();
        m_pipewire.reset();
    }

    // Pages come from the stream's latest picture, not from screenshots; the
    // desktop is asked once per run, and the next run restores its choice
    // with the token kept in the settings.
    void capturesFromTheStream() {
        StandIn portal(*m_bus, PortalArgs(QStringLiteral("ok")));
        QVERIFY(portal.IsReady());
        {
            const auto desktop = PortalDesktop();
            QVERIFY(desktop);
            QCOMPARE(desktop->Way(), WaylandDesktop::CopyWay::Screenshot);
            QVERIFY(!desktop->WhyNot(WaylandDesktop::CopyWay::ScreenCast).isEmpty());

            QCOMPARE(CaptureRegion(*desktop), QStringList());
            QCOMPARE(desktop->Way(), WaylandDesktop::CopyWay::ScreenCast);
            QCOMPARE(desktop->WhyNot(WaylandDesktop::CopyWay::ScreenCast), QString());
            QVERIFY(!desktop->WhyNot(WaylandDesktop::CopyWay::Compositor).isEmpty());
            QCOMPARE(theData.PageCount(), 1);
            QCOMPARE(LastPageDifference(kStreamPhase), QString());
            QCOMPARE(StoredToken(), QStringLiteral("standin-restore-1"));

            // What the screen shows at the capture, not at the first one.
            QVERIFY(m_source->SetPhase(kStreamPhase + 4));
            QTest::qWait(200);
            QCOMPARE(CaptureRegion(*desktop), QStringList());
            QCOMPARE(theData.PageCount(), 2);
            QCOMPARE(LastPageDifference(kStreamPhase + 4), QString());
            QCOMPARE(theData.pages[1].captureNumber, theData.pages[0].captureNumber + 1);
            QCOMPARE(Frame()->statusBar()->currentMessage(), QString::fromUtf8("レディ"));
        }
        QCOMPARE(portal.WaitForLine(QStringLiteral("selectsources ")),
                 QStringLiteral("selectsources 1 multiple 1 2 -"));
        QVERIFY(!portal.WaitForLine(QStringLiteral("sessionclose ")).isEmpty());

        // The next run: no question, the choice restored.
        const auto again = PortalDesktop();
        QCOMPARE(CaptureRegion(*again), QStringList());
        QCOMPARE(again->Way(), WaylandDesktop::CopyWay::ScreenCast);
        QCOMPARE(portal.WaitForLine(QStringLiteral("selectsources ")),
                 QStringLiteral("selectsources 1 multiple 1 2 standin-restore-1"));
        QCOMPARE(StoredToken(), QStringLiteral("standin-restore-2"));
        QCOMPARE(portal.WaitForLine(QStringLiteral("screenshot "), 500), QString());
    }

    // Two monitors shared: each stream over a connection of its own, the
    // pictures joined at their places.
    void capturesFromTwoMonitors() {
        StandIn portal(*m_bus, PortalArgs(QStringLiteral("ok")) + QStringList{"--streams", "2"});
        QVERIFY(portal.IsReady());
        const auto desktop = PortalDesktop();
        QCOMPARE(CaptureRegion(*desktop), QStringList());
        QCOMPARE(desktop->Way(), WaylandDesktop::CopyWay::ScreenCast);
        QCOMPARE(LastPageDifference(kStreamPhase), QString());
        QVERIFY(!portal.WaitForLine(QStringLiteral("openremote")).isEmpty());
        QVERIFY(!portal.WaitForLine(QStringLiteral("openremote")).isEmpty());
    }

    // No stream: the page comes from the screenshot all the same, and the
    // status bar says why the stream is not used.
    void fallsBackToTheScreenshot_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("tokenKept");
        QTest::newRow("the user closed the question") << "cancel" << false;
        QTest::newRow("the desktop said no") << "refuse" << false;
        QTest::newRow("no PipeWire remote") << "no-remote" << true;
        QTest::newRow("no monitor shared") << "no-streams" << true;
    }
    void fallsBackToTheScreenshot() {
        QFETCH(QString, mode);
        QFETCH(bool, tokenKept);
        UserSettings().setValue(QLatin1String(WaylandDesktop::kRestoreTokenKey),
                                QStringLiteral("earlier"));
        StandIn portal(*m_bus, PortalArgs(mode));
        QVERIFY(portal.IsReady());
        const auto desktop = PortalDesktop();
        QCOMPARE(CaptureRegion(*desktop), QStringList());
        QCOMPARE(theData.PageCount(), 1);
        QCOMPARE(LastPageDifference(0), QString());
        QCOMPARE(desktop->Way(), WaylandDesktop::CopyWay::Screenshot);
        const QString why = desktop->WhyNot(WaylandDesktop::CopyWay::ScreenCast);
        QVERIFY(!why.isEmpty());
        const QString status = Frame()->statusBar()->currentMessage();
        QVERIFY2(status.contains(QString::fromUtf8("スクリーンショットのポータル")),
                 qPrintable(status));
        QVERIFY2(status.contains(QString(why).replace(QLatin1Char('\n'), QLatin1Char(' '))),
                 qPrintable(status));
        // A refusal forgets the choice; a failure after it keeps the token
        // the desktop gave for it.
        QCOMPARE(!StoredToken().isEmpty(), tokenKept);
        QCOMPARE(StoredToken() == QLatin1String("earlier"), false);

        // The desktop is not asked again in this run.
        QCOMPARE(CaptureRegion(*desktop), QStringList());
        QCOMPARE(theData.PageCount(), 2);
        QCOMPARE(portal.WaitForLine(QStringLiteral("createsession "), 500).isEmpty(), false);
        QCOMPARE(portal.WaitForLine(QStringLiteral("createsession "), 500), QString());
    }

    // The desktop ends the stream (the user stopped sharing): the next page
    // comes from the screenshot, and the status bar says so.
    void streamEndedByTheDesktop() {
        StandIn portal(*m_bus, PortalArgs(QStringLiteral("ok")));
        QVERIFY(portal.IsReady());
        const auto desktop = PortalDesktop();
        QCOMPARE(CaptureRegion(*desktop), QStringList());
        QCOMPARE(LastPageDifference(kStreamPhase), QString());
        portal.Send("close-session");
        QTRY_COMPARE(desktop->Way(), WaylandDesktop::CopyWay::Screenshot);
        QCOMPARE(CaptureRegion(*desktop), QStringList());
        QCOMPARE(theData.PageCount(), 2);
        QCOMPARE(LastPageDifference(0), QString());
        const QString status = Frame()->statusBar()->currentMessage();
        QVERIFY2(status.contains(QString::fromUtf8("スクリーンショットのポータル")),
                 qPrintable(status));
        QVERIFY(!desktop->WhyNot(WaylandDesktop::CopyWay::ScreenCast).isEmpty());
    }
};

QTEST_MAIN(TestScreenCastCaptureX11)
#include "test_screencastcapture_x11.moc"
