// Inside a headless sway with two outputs side by side (with-sway.sh,
// WITH_SWAY_OUTPUTS=2): a native window straddling the two is copied whole,
// by the compositor's copy (one piece from each output) and by the portal's
// copy of the whole layout, which XWayland's root window spans too.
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
const QRect kTarget(1400, 200, 400, 300); // 200 columns on each output
const QRect kLayout(0, 0, 3200, 900);
} // namespace

class TestSwayOutputs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_ipc = SwayIpc::Open(DetectSession().swaySocket);
        QVERIFY(m_ipc);
        QVERIFY(StartPatternWindow(m_pattern, kTarget.size(), QStringLiteral("Straddling")));
        QVERIFY(m_ipc->Request(0, QStringLiteral("[app_id=\"pictra-pattern\"] move position %1 %2")
                                      .arg(kTarget.x())
                                      .arg(kTarget.y())
                                      .toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(PatternRect() == kTarget, 5000);
        QTest::qWait(100);
    }

    void cleanupTestCase() {
        m_pattern.kill();
        m_pattern.waitForFinished(2000);
    }

    void layoutOfTwoOutputs() {
        const std::unique_ptr<WlrScreenCopy> copy = WlrScreenCopy::Open();
        QVERIFY(copy);
        QCOMPARE(copy->Outputs(),
                 (std::vector<QRect>{QRect(0, 0, 1600, 900), QRect(1600, 0, 1600, 900)}));
        QCOMPARE(copy->Layout(), kLayout);
        const std::unique_ptr<X11Desktop> x11 = X11Desktop::Open();
        QVERIFY(x11);
        QCOMPARE(x11->ScreenRect(), kLayout);
    }

    void compositorCopyJoinsTheOutputs() {
        CImage page;
        QVERIFY(page.Create(kTarget.width(), kTarget.height()));
        QVERIFY(WlrScreenCopy::Open()->CopyArea(kTarget.topLeft(), page));
        const QString mismatch = PatternMismatch(page.image(), {0, 0}, kTarget.size());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void portalCopyOfTheWholeLayout() {
        const PortalScreenshot::Result result = PortalCopy();
        QVERIFY2(result.failure == PortalScreenshot::Failure::None,
                 qPrintable(PortalScreenshot::FailureMessage(result)));
        QCOMPARE(result.picture.size(), kLayout.size());
        CImage page;
        QVERIFY(page.Create(kTarget.width(), kTarget.height()));
        QVERIFY(CopyLayoutArea({result.picture, kLayout}, kTarget.topLeft(), page));
        const QString mismatch = PatternMismatch(page.image(), {0, 0}, kTarget.size());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

private:
    QRect PatternRect() {
        const auto windows = m_ipc->Windows();
        if (windows)
            for (const SwayWindow& w : *windows)
                if (w.appId == QLatin1String("pictra-pattern"))
                    return w.rect;
        return {};
    }

    std::unique_ptr<SwayIpc> m_ipc;
    QProcess m_pattern;
};

QTEST_GUILESS_MAIN(TestSwayOutputs)
#include "test_swayoutputs.moc"
