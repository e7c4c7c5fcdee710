// The portal screen copy against a stand-in portal on a bus of the test's own:
// each way a portal answers or fails, the file handed over, the request's
// path, Asking while the answer is late, and Cancel.
#include "../common/privatebus.h"
#include "../common/standinportal.h"
#include "../e2e/patternpixel.h"
#include "platform/portalscreenshot.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
using Failure = PortalScreenshot::Failure;

PortalScreenshot::Result WaitForResult(QSignalSpy& finished, int timeoutMs = 10000) {
    if (finished.isEmpty() && !finished.wait(timeoutMs))
        return {{}, Failure::Failed, QStringLiteral("no Finished within the test's limit")};
    return finished.first().first().value<PortalScreenshot::Result>();
}

QStringList StandInFiles(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("standin-*")}, QDir::Files);
}
} // namespace

class TestPortalScreenshot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->IsValid());
    }

    void answers_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("detail");
        const int none = int(Failure::None);
        QTest::newRow("picture") << QStringList{} << none << QString();
        QTest::newRow("picture on a path of the portal's own")
            << QStringList{"--mode", "other-path"} << none << QString();
        QTest::newRow("call answered after the user was asked")
            << QStringList{"--mode", "late-reply", "--delay", "300"} << none << QString();
        QTest::newRow("the user cancelled")
            << QStringList{"--mode", "code", "--code", "1"} << int(Failure::Refused) << "1";
        QTest::newRow("refused") << QStringList{"--mode", "code", "--code", "2"}
                                 << int(Failure::Refused) << "2";
        QTest::newRow("unknown answer")
            << QStringList{"--mode", "code", "--code", "7"} << int(Failure::Failed) << "7";
        QTest::newRow("no picture in the file")
            << QStringList{"--mode", "unreadable"} << int(Failure::Unreadable) << QString();
        QTest::newRow("no file") << QStringList{"--mode", "no-uri"} << int(Failure::Unreadable)
                                 << "(no file)";
        QTest::newRow("no Screenshot interface")
            << QStringList{"--mode", "no-screenshot"} << int(Failure::NoPortal) << QString();
        QTest::newRow("portal leaves the bus")
            << QStringList{"--mode", "vanish"} << int(Failure::PortalStopped) << QString();
    }
    void answers() {
        QFETCH(QStringList, args);
        QFETCH(int, failure);
        QFETCH(QString, detail);
        QTemporaryDir files;
        StandIn portal(*m_bus, args + QStringList{"--dir", files.path()});
        QVERIFY(portal.IsReady());

        PortalScreenshot shot(m_bus->Connect(QStringLiteral("answers")));
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QVERIFY(shot.Start());
        QVERIFY(shot.IsRunning());
        QVERIFY(!shot.Start()); // one at a time
        QVERIFY(finished.isEmpty());

        const QString call = portal.WaitForLine(QStringLiteral("screenshot "));
        const PortalScreenshot::Result result = WaitForResult(finished);
        QCOMPARE(int(result.failure), failure);
        if (!detail.isEmpty())
            QCOMPARE(result.detail, detail);
        QVERIFY(!shot.IsRunning());
        if (failure != int(Failure::NoPortal)) {
            // The request path carries the token that was sent, and the copy
            // never asks the user to choose an area.
            QCOMPARE(call.section(QLatin1Char(' '), 2, 2), QStringLiteral("noninteractive"));
            QCOMPARE(call.section(QLatin1Char(' '), 3), QStringLiteral("-"));
            QVERIFY(!call.section(QLatin1Char(' '), 1, 1).isEmpty());
        }
        if (result.failure == Failure::None) {
            QCOMPARE(result.picture.size(), QSize(64, 48));
            for (const QPoint p : {QPoint(0, 0), QPoint(63, 0), QPoint(17, 29), QPoint(63, 47)}) {
                const PatternRgb want = PatternPixel(p.x(), p.y());
                QCOMPARE(result.picture.pixel(p), qRgb(want.r, want.g, want.b));
            }
        } else {
            QVERIFY(result.picture.isNull());
            QVERIFY(!PortalScreenshot::FailureMessage(result).isEmpty());
        }
        // Whatever the portal wrote for us is gone.
        QCOMPARE(StandInFiles(files.path()), QStringList());
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
    }

    void noPortalAnswersAtOnce() {
        PortalScreenshot shot(m_bus->Connect(QStringLiteral("missing")));
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(shot.Start());
        QVERIFY(finished.isEmpty());
        const PortalScreenshot::Result result = WaitForResult(finished);
        QCOMPARE(result.failure, Failure::NoPortal);
        QVERIFY2(result.detail.contains(QLatin1String("ServiceUnknown")),
                 qPrintable(result.detail));
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(
            PortalScreenshot::FailureMessage(result).contains(QLatin1String("xdg-desktop-portal")));
    }

    void noSessionBus() {
        PortalScreenshot shot(QDBusConnection(QStringLiteral("never connected")));
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QVERIFY(shot.Start());
        QVERIFY(finished.isEmpty()); // never from inside Start
        QCOMPARE(WaitForResult(finished).failure, Failure::NoPortal);
    }

    // A portal that is declared but never comes up: the bus gives up after
    // its activation limit, the copy with it.
    void portalThatNeverStarts() {
        PrivateBus bus(800);
        QVERIFY(bus.IsValid());
        QVERIFY(bus.AddService(QLatin1String(PortalScreenshot::kService),
                               QStringLiteral("/bin/sleep 3")));
        PortalScreenshot shot(bus.Connect(QStringLiteral("never starts")));
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(shot.Start());
        const PortalScreenshot::Result result = WaitForResult(finished);
        QCOMPARE(result.failure, Failure::NoPortal);
        QVERIFY(clock.elapsed() < 5000);
    }

    // While the desktop may be asking, the copy says so and keeps waiting.
    void lateAnswerIsAwaited() {
        const int delay = PortalScreenshot::kAskingAfterMs + 700;
        StandIn portal(*m_bus, {"--mode", "late-reply", "--delay", QString::number(delay)});
        QVERIFY(portal.IsReady());
        PortalScreenshot shot(m_bus->Connect(QStringLiteral("late")));
        QSignalSpy asking(&shot, &PortalScreenshot::Asking);
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QVERIFY(shot.Start());
        QVERIFY(asking.wait(delay + 2000));
        QVERIFY(finished.isEmpty());
        const PortalScreenshot::Result result = WaitForResult(finished);
        QCOMPARE(result.failure, Failure::None);
        QCOMPARE(asking.size(), 1);
        QVERIFY(result.elapsedMs >= delay * 9 / 10);
    }

    void quickAnswerDoesNotAsk() {
        StandIn portal(*m_bus, {});
        QVERIFY(portal.IsReady());
        PortalScreenshot shot(m_bus->Connect(QStringLiteral("quick")));
        QSignalSpy asking(&shot, &PortalScreenshot::Asking);
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QVERIFY(shot.Start());
        QCOMPARE(WaitForResult(finished).failure, Failure::None);
        QTest::qWait(PortalScreenshot::kAskingAfterMs + 200);
        QCOMPARE(asking.size(), 0);
    }

    void cancelClosesTheRequest() {
        StandIn portal(*m_bus, {"--mode", "silent"});
        QVERIFY(portal.IsReady());
        PortalScreenshot shot(m_bus->Connect(QStringLiteral("cancel")));
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QVERIFY(shot.Start());
        const QString path = shot.RequestPath();
        QVERIFY(!portal.WaitForLine(QStringLiteral("screenshot ")).isEmpty());
        shot.Cancel();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(WaitForResult(finished).failure, Failure::Cancelled);
        QCOMPARE(portal.WaitForLine(QStringLiteral("close ")), QStringLiteral("close ") + path);
        QVERIFY(PortalScreenshot::FailureMessage(WaitForResult(finished)).isEmpty());
    }

    // A portal that took the call but never answers (its own question timed
    // out) is given up after the limit, and its request closed.
    void silentPortalIsGivenUp() {
        StandIn portal(*m_bus, {"--mode", "silent"});
        QVERIFY(portal.IsReady());
        PortalScreenshot shot(m_bus->Connect(QStringLiteral("silent")));
        shot.SetAnswerLimitMs(PortalScreenshot::kAskingAfterMs + 500);
        QSignalSpy asking(&shot, &PortalScreenshot::Asking);
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QVERIFY(shot.Start());
        const QString path = shot.RequestPath();
        const PortalScreenshot::Result result = WaitForResult(finished);
        QCOMPARE(result.failure, Failure::NoAnswer);
        QCOMPARE(asking.size(), 1);
        QVERIFY(result.elapsedMs >= shot.AnswerLimitMs() * 9 / 10); // timers may fire early
        QCOMPARE(portal.WaitForLine(QStringLiteral("close ")), QStringLiteral("close ") + path);
        QVERIFY(!PortalScreenshot::FailureMessage(result).isEmpty());
    }

    // The desktop's question can be tied to one of our windows.
    void parentWindow() {
        StandIn portal(*m_bus, {});
        QVERIFY(portal.IsReady());
        PortalScreenshot shot(m_bus->Connect(QStringLiteral("parent")));
        shot.SetParentWindow(PortalScreenshot::X11ParentWindow(0x2a00007));
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QVERIFY(shot.Start());
        QCOMPARE(portal.WaitForLine(QStringLiteral("screenshot ")).section(QLatin1Char(' '), 3),
                 QStringLiteral("x11:2a00007"));
        QCOMPARE(WaitForResult(finished).failure, Failure::None);
    }

    // Copies one after the other each get a request of their own.
    void copiesInARow() {
        QTemporaryDir files;
        StandIn portal(*m_bus, {"--dir", files.path()});
        QVERIFY(portal.IsReady());
        PortalScreenshot shot(m_bus->Connect(QStringLiteral("row")));
        QSignalSpy finished(&shot, &PortalScreenshot::Finished);
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(shot.Start());
            paths << shot.RequestPath();
            QVERIFY(finished.wait(5000));
            QCOMPARE(finished.last().first().value<PortalScreenshot::Result>().failure,
                     Failure::None);
        }
        QCOMPARE(finished.size(), 3);
        paths.removeDuplicates();
        QCOMPARE(paths.size(), 3);
        QCOMPARE(StandInFiles(files.path()), QStringList());
    }

    // Only a regular file is read and removed: never what a link points at.
    void takesOnlyRegularFiles() {
        QTemporaryDir dir;
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        const QString target = dir.filePath(QStringLiteral("target.png"));
        QVERIFY(picture.save(target));
        const QString link = dir.filePath(QStringLiteral("link.png"));
        QVERIFY(QFile::link(target, link));
        QString why;
        QVERIFY(TakePortalPicture(QUrl::fromLocalFile(link).toString(), why).isNull());
        QVERIFY(QFile::exists(target));
        QVERIFY(TakePortalPicture(QStringLiteral("https://example.org/a.png"), why).isNull());
        QVERIFY(TakePortalPicture(QUrl::fromLocalFile(dir.path()).toString(), why).isNull());
        QVERIFY(QDir(dir.path()).exists());

        const QImage taken = TakePortalPicture(QUrl::fromLocalFile(target).toString(), why);
        QCOMPARE(taken.size(), QSize(8, 6));
        QCOMPARE(taken.pixel(3, 3), qRgb(10, 20, 30));
        QVERIFY(!QFile::exists(target));
    }

private:
    std::unique_ptr<PrivateBus> m_bus;
};

QTEST_GUILESS_MAIN(TestPortalScreenshot)
#include "test_portalscreenshot.moc"
