// Inside a headless sway (with-sway.sh): the session is recognised, sway's IPC
// tells where a native Wayland window is, and the desktop portal's screen copy
// cut to that window equals grim's copy of the region and the window's own
// pattern, pixel for pixel, and so does the compositor's own copy of just
// the rectangle (the wlroots screen copy). (The wlroots portal of this Debian release does
// not consult the stored permission for programs outside a sandbox, so the
// refusal is tested in the GNOME session and against the stand-in.)
#include "platform/cimage.h"
#include "platform/layoutcopy.h"
#include "platform/portalscreenshot.h"
#include "platform/sessiontype.h"
#include "platform/swayipc.h"
#include "platform/wlrscreencopy.h"
#include "platform/x11desktop.h"
#include "sessiontools.h"

#include <QtTest>

namespace {
const QRect kTarget(200, 150, 400, 300);
const QSize kOutput(1600, 900);
} // namespace

class TestSwaySession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const SessionType session = DetectSession();
        QVERIFY(session.wayland);
        QVERIFY(session.HasXWayland());
        QVERIFY(!session.swaySocket.isEmpty());

        QVERIFY(WaylandDisplayReachable());
        m_ipc = SwayIpc::Open(session.swaySocket);
        QVERIFY(m_ipc);

        QVERIFY(StartPatternWindow(m_pattern, kTarget.size(), QStringLiteral("Pattern")));

        const QByteArray command = QStringLiteral("[app_id=\"pictra-pattern\"] floating enable, "
                                                  "move position %1 %2")
                                       .arg(kTarget.x())
                                       .arg(kTarget.y())
                                       .toUtf8();
        const std::optional<QByteArray> answer = m_ipc->Request(0, command);
        QVERIFY(answer);
        QVERIFY2(answer->contains("\"success\": true"), answer->constData());
        // The window is where it was put once sway tells so; then give the
        // output a frame to show it there.
        QTRY_VERIFY_WITH_TIMEOUT(PatternWindow() && PatternWindow()->rect == kTarget, 5000);
        QTest::qWait(100);
    }

    void cleanupTestCase() {
        m_pattern.kill();
        m_pattern.waitForFinished(2000);
    }

    void ipcTellsTheWindow() {
        const std::optional<SwayWindow> w = PatternWindow();
        QVERIFY(w);
        QCOMPARE(w->pid, m_pattern.processId());
        QVERIFY(w->floating);
        QCOMPARE(w->x11Window, 0u);
        QCOMPARE(w->title, QStringLiteral("Pattern"));

        const std::vector<SwayWindow> windows = *m_ipc->Windows();
        const std::optional<SwayWindow> hit = SwayWindowAt(windows, kTarget.center());
        QVERIFY(hit);
        QCOMPARE(hit->pid, m_pattern.processId());
        QVERIFY(!SwayWindowAt(windows, kTarget.center(), m_pattern.processId()));
        QVERIFY(!SwayWindowAt(windows, kTarget.bottomRight() + QPoint(1, 1)));
    }

    void grimCopiesThePattern() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("grim.png"));
        QCOMPARE(QProcess::execute(QStringLiteral("grim"), {QStringLiteral("-g"),
                                                            QStringLiteral("%1,%2 %3x%4")
                                                                .arg(kTarget.x())
                                                                .arg(kTarget.y())
                                                                .arg(kTarget.width())
                                                                .arg(kTarget.height()),
                                                            file}),
                 0);
        const QImage grim(file);
        QCOMPARE(grim.size(), kTarget.size());
        const QString mismatch = PatternMismatch(grim, {0, 0}, kTarget.size());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void portalCopyCutToTheWindow() {
        const PortalScreenshot::Result result = PortalCopy();
        QVERIFY2(result.failure == PortalScreenshot::Failure::None,
                 qPrintable(PortalScreenshot::FailureMessage(result)));
        QCOMPARE(result.picture.size(), kOutput);
        // The wlroots portal writes one fixed file; it must be gone.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/out.png")));

        const LayoutPicture layout{result.picture, QRect(QPoint(0, 0), kOutput)};
        CImage page;
        QVERIFY(page.Create(kTarget.width(), kTarget.height()));
        QVERIFY(CopyLayoutArea(layout, kTarget.topLeft(), page));
        const QString mismatch = PatternMismatch(page.image(), {0, 0}, kTarget.size());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The compositor's own copy of a rectangle: the window's pattern, and
    // the same pixels as the portal's copy around it and past the output's
    // edge (black there).
    void wlrCopyEqualsThePortalCopy() {
        QString why;
        const std::unique_ptr<WlrScreenCopy> copy = WlrScreenCopy::Open(&why);
        QVERIFY2(copy, qPrintable(why));
        QCOMPARE(copy->Layout(), QRect(QPoint(0, 0), kOutput));

        CImage page;
        QVERIFY(page.Create(kTarget.width(), kTarget.height()));
        QVERIFY(copy->CopyArea(kTarget.topLeft(), page));
        const QString mismatch = PatternMismatch(page.image(), {0, 0}, kTarget.size());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        const PortalScreenshot::Result portal = PortalCopy();
        QCOMPARE(portal.failure, PortalScreenshot::Failure::None);
        const LayoutPicture layout{portal.picture, QRect(QPoint(0, 0), kOutput)};
        for (const QRect& area :
             {kTarget.adjusted(-30, -20, 30, 20), QRect(kOutput.width() - 50, 100, 100, 60),
              QRect(-10, -10, 40, 30)}) {
            CImage fromCompositor, fromPortal;
            QVERIFY(fromCompositor.Create(area.width(), area.height()));
            QVERIFY(fromPortal.Create(area.width(), area.height()));
            QVERIFY(copy->CopyArea(area.topLeft(), fromCompositor));
            QVERIFY(CopyLayoutArea(layout, area.topLeft(), fromPortal));
            QCOMPARE(fromCompositor.image(), fromPortal.image());
        }
    }

    // The output scaled by 2 (last, since it changes the layout): XWayland
    // and sway count in logical coordinates, the portal's picture is in
    // device pixels. The factor between the two sizes maps the window back
    // to its own pixels, through the portal and the compositor alike.
    void scaledOutput() {
        const std::optional<QByteArray> scaled = m_ipc->Request(0, "output HEADLESS-1 scale 2");
        QVERIFY(scaled && scaled->contains("\"success\": true"));
        const QSize logical = kOutput / 2;
        QTRY_COMPARE_WITH_TIMEOUT(WlrScreenCopy::Open()->Layout(), QRect(QPoint(0, 0), logical),
                                  5000);
        QVERIFY(m_ipc->Request(0, QStringLiteral("[app_id=\"pictra-pattern\"] move position %1 %2")
                                      .arg(kTarget.x())
                                      .arg(kTarget.y())
                                      .toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(PatternWindow() && PatternWindow()->rect == kTarget, 5000);
        QTest::qWait(100);

        const std::unique_ptr<X11Desktop> x11 = X11Desktop::Open();
        QVERIFY(x11);
        QTRY_COMPARE_WITH_TIMEOUT(x11->ScreenRect(), QRect(QPoint(0, 0), logical), 5000);

        const PortalScreenshot::Result portal = PortalCopy();
        QCOMPARE(portal.failure, PortalScreenshot::Failure::None);
        QCOMPARE(portal.picture.size(), kOutput);
        const LayoutPicture layout{portal.picture, x11->ScreenRect()};
        QCOMPARE(layout.ScaleX(), 2.0);
        CImage fromPortal;
        QVERIFY(fromPortal.Create(kTarget.width(), kTarget.height()));
        QVERIFY(CopyLayoutArea(layout, kTarget.topLeft(), fromPortal));
        QString mismatch = PatternMismatch(fromPortal.image(), {0, 0}, kTarget.size());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        CImage fromCompositor;
        QVERIFY(fromCompositor.Create(kTarget.width(), kTarget.height()));
        QVERIFY(WlrScreenCopy::Open()->CopyArea(kTarget.topLeft(), fromCompositor));
        mismatch = PatternMismatch(fromCompositor.image(), {0, 0}, kTarget.size());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

private:
    std::optional<SwayWindow> PatternWindow() {
        const auto windows = m_ipc->Windows();
        if (windows)
            for (const SwayWindow& w : *windows)
                if (w.appId == QLatin1String("pictra-pattern"))
                    return w;
        return std::nullopt;
    }

    std::unique_ptr<SwayIpc> m_ipc;
    QProcess m_pattern;
};

QTEST_GUILESS_MAIN(TestSwaySession)
#include "test_swaysession.moc"
