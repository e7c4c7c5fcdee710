// Inside a headless GNOME Shell (with-gnome.sh): the session is recognised;
// once allowed, the portal copy holds a native Wayland window's pattern pixel
// for pixel, the same in two copies in a row, with no file left behind; a
// stored "no" is a refusal at once; with nothing stored the desktop asks,
// which the copy reports, and the copy can be given up. The screen-cast
// session is made and its sources chosen, then GNOME asks which monitor to
// share, which nobody can answer here: the start is given up.
#include "platform/cimage.h"
#include "platform/layoutcopy.h"
#include "platform/portalscreenshot.h"
#include "platform/screencastportal.h"
#include "platform/sessiontype.h"
#include "platform/wlrscreencopy.h"
#include "sessiontools.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QtTest>

namespace {
const QSize kPattern(400, 300);
const QSize kMonitor(1600, 900);

QStringList FilesUnder(const QString& dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}
} // namespace

class TestGnomeSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const SessionType session = DetectSession();
        QVERIFY(session.wayland);
        QVERIFY(session.HasXWayland());
        QVERIFY(session.swaySocket.isEmpty());
        QVERIFY(session.desktop.contains(QLatin1String("GNOME")));
        QVERIFY(StartPatternWindow(m_pattern, kPattern, QStringLiteral("Pattern")));
        QTest::qWait(300); // a frame for the shell to show it
    }

    void cleanupTestCase() {
        m_pattern.kill();
        m_pattern.waitForFinished(2000);
    }

    void allowedCopiesHoldThePattern() {
        QVERIFY(SetScreenshotPermission(QStringLiteral("yes")));
        const QStringList before = FilesUnder(QDir::homePath());
        std::optional<QPoint> where;
        QImage first;
        for (int i = 0; i < 2; ++i) {
            const PortalScreenshot::Result result = PortalCopy();
            QVERIFY2(result.failure == PortalScreenshot::Failure::None,
                     qPrintable(PortalScreenshot::FailureMessage(result)));
            QCOMPARE(result.picture.size(), kMonitor);
            const LayoutPicture layout{result.picture, QRect(QPoint(0, 0), kMonitor)};
            if (!where) {
                // The shell places the window itself: find it by its pixels.
                where = FindPattern(result.picture);
                if (!where)
                    result.picture.save(qEnvironmentVariable("SESSION_LOGS") +
                                        QStringLiteral("/portal-copy.png"));
                QVERIFY2(where,
                         "the pattern is not in the copy (see portal-copy.png with the logs)");
            }
            CImage page;
            QVERIFY(page.Create(kPattern.width(), kPattern.height()));
            QVERIFY(CopyLayoutArea(layout, *where, page));
            const QString mismatch = PatternMismatch(page.image(), {0, 0}, kPattern);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
            if (i == 0)
                first = page.image();
            else
                QCOMPARE(page.image(), first);
        }
        // GNOME's portal saves each copy in the user's folders: none is left.
        QCOMPARE(FilesUnder(QDir::homePath()), before);
    }

    // GNOME has no wlroots screen copy: the portal is the way there.
    void noWlrScreenCopy() {
        QString why;
        QVERIFY(!WlrScreenCopy::Open(&why));
        QCOMPARE(why, QStringLiteral("the compositor offers no wlroots screen copy"));
    }

    void storedNoIsARefusal() {
        QVERIFY(SetScreenshotPermission(QStringLiteral("no")));
        QElapsedTimer clock;
        clock.start();
        const PortalScreenshot::Result result = PortalCopy();
        QVERIFY(SetScreenshotPermission(QStringLiteral("yes")));
        QCOMPARE(result.failure, PortalScreenshot::Failure::Refused);
        QVERIFY(clock.elapsed() < PortalScreenshot::kAskingAfterMs);
        QVERIFY(
            PortalScreenshot::FailureMessage(result).contains(QLatin1String("DeletePermission")));
    }

    void screenCastAsksForAMonitor() {
        ScreenCastPortal cast;
        QSignalSpy asking(&cast, &ScreenCastPortal::Asking);
        QSignalSpy started(&cast, &ScreenCastPortal::Started);
        QVERIFY(cast.Start());
        QVERIFY(asking.wait(PortalRequest::kAskingAfterMs + 5000));
        const QString early =
            started.isEmpty() ? QString()
                              : ScreenCastPortal::FailureMessage(
                                    started.first().first().value<ScreenCastPortal::Result>());
        QVERIFY2(started.isEmpty(), qPrintable(early));
        QVERIFY(cast.IsStarting());
        QVERIFY(!cast.SessionPath().isEmpty()); // the session was made
        cast.Cancel();
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().first().value<ScreenCastPortal::Result>().failure,
                 ScreenCastPortal::Failure::Cancelled);
        QVERIFY(!cast.IsStarting());
    }

    // Nothing stored: GNOME asks "Allow Applications to Take Screenshots?".
    // (Last, since its question stays on screen when the request is closed.)
    void asksWhenNothingIsStored() {
        QDBusMessage forget = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
            QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
            QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
            QStringLiteral("DeletePermission"));
        forget << QStringLiteral("screenshot") << QStringLiteral("screenshot") << QString();
        QCOMPARE(QDBusConnection::sessionBus().call(forget).type(), QDBusMessage::ReplyMessage);
        PortalScreenshot shot;
        QSignalSpy asking(&shot, &PortalScreenshot::Asking);
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QVERIFY(shot.Start());
        QVERIFY(asking.wait(PortalScreenshot::kAskingAfterMs + 3000));
        QVERIFY(finished.isEmpty());
        shot.Cancel();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<PortalScreenshot::Result>().failure,
                 PortalScreenshot::Failure::Cancelled);
    }

private:
    QProcess m_pattern;
};

QTEST_GUILESS_MAIN(TestGnomeSession)
#include "test_gnomesession.moc"
