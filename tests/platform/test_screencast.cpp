// The desktop portal's screen-cast session and its PipeWire stream, against
// the stand-in portal on a bus of the test's own sharing a real PipeWire node
// (the tests' pattern source on a PipeWire daemon of the test's own): the
// steps and options sent, the restore token kept and sent again, the stream's
// pictures pixel for pixel and the latest one at hand, and each way the
// desktop says no, gives up or ends the session.
#include "../common/picturedifference.h"
#include "../common/pipewiresession.h"
#include "../common/standinportal.h"
#include "platform/screencastportal.h"
#include "platform/screencaststream.h"

#include <QSignalSpy>
#include <QtTest>

#include <spa/param/video/raw.h>

#include <memory>

namespace {
using Failure = ScreenCastPortal::Failure;
const QSize kSize(96, 64);
const QRect kMonitor(40, 20, 96, 64);

ScreenCastPortal::Result WaitForStart(QSignalSpy& started, int timeoutMs = 15000) {
    if (started.isEmpty() && !started.wait(timeoutMs)) {
        ScreenCastPortal::Result none;
        none.failure = Failure::Failed;
        none.detail = QStringLiteral("no Started within the test's limit");
        return none;
    }
    return started.first().first().value<ScreenCastPortal::Result>();
}
} // namespace

class TestScreenCast : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<PipeWireSession> m_pipewire;
    std::unique_ptr<PatternSource> m_source;
    int m_connections = 0;

    QStringList CastArgs(const QString& mode) const {
        return {"--screencast",
                mode,
                "--node",
                QString::number(m_source->Node()),
                "--pipewire",
                m_pipewire->Socket(),
                "--cast-rect",
                QStringLiteral("%1,%2,%3,%4")
                    .arg(kMonitor.x())
                    .arg(kMonitor.y())
                    .arg(kMonitor.width())
                    .arg(kMonitor.height())};
    }
    QDBusConnection Connection() {
        return m_bus->Connect(QStringLiteral("cast-%1").arg(++m_connections));
    }

private slots:
    void initTestCase() {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->IsValid());
        m_pipewire = std::make_unique<PipeWireSession>(*m_bus);
        QVERIFY(m_pipewire->IsValid());
        m_source = std::make_unique<PatternSource>(*m_pipewire, kSize);
        QVERIFY(m_source->Node() != 0);
    }

    // One consent, kept: the first session asks with nothing to restore and
    // gets a token; the next one sends that token and gets a new one. The
    // stream shows the node's pictures exactly, the latest one at hand.
    void sessionAndStream() {
        StandIn portal(*m_bus, CastArgs(QStringLiteral("ok")));
        QVERIFY(portal.IsReady());
        QString token;
        for (int round = 1; round <= 2; ++round) {
            ScreenCastPortal cast(Connection());
            cast.SetParentWindow(QStringLiteral("x11:2a"));
            cast.SetRestoreToken(token);
            QSignalSpy started(&cast, &ScreenCastPortal::Started);
            QVERIFY(cast.Start());
            QVERIFY(!cast.Start()); // one at a time
            QVERIFY(started.isEmpty());
            const ScreenCastPortal::Result result = WaitForStart(started);
            QCOMPARE(int(result.failure), int(Failure::None));
            QVERIFY2(result.detail.isEmpty(), qPrintable(result.detail));
            QVERIFY(cast.IsOpen());

            // Monitors, several allowed, no pointer, kept until revoked;
            // the token of the session before.
            QCOMPARE(portal.WaitForLine(QStringLiteral("selectsources ")),
                     QStringLiteral("selectsources 1 multiple 1 2 %1")
                         .arg(token.isEmpty() ? QStringLiteral("-") : token));
            QCOMPARE(portal.WaitForLine(QStringLiteral("start ")), QStringLiteral("start x11:2a"));
            QCOMPARE(result.tokenSpent, !token.isEmpty());
            QCOMPARE(result.restoreToken, QStringLiteral("standin-restore-%1").arg(round));
            token = result.restoreToken;

            QCOMPARE(result.streams.size(), size_t(1));
            QCOMPARE(result.streams[0].node, m_source->Node());
            QCOMPARE(result.streams[0].rect, kMonitor);
            QVERIFY(result.remote.isValid());

            QString why;
            const auto stream = ScreenCastStream::Open(result.remote.fileDescriptor(),
                                                       result.streams[0].node, &why);
            QVERIFY2(stream, qPrintable(why));
            QVERIFY(m_source->SetPhase(0));
            const QImage first = stream->LatestFrame(10000, &why);
            QVERIFY2(!first.isNull(), qPrintable(why));
            const QString difference = PictureDifference(first, PatternPicture({{0, 0}, kSize}));
            QVERIFY2(difference.isEmpty(), qPrintable(difference));

            // The source moves on: the stream's latest picture follows.
            QVERIFY(m_source->SetPhase(round * 5));
            QTRY_VERIFY_WITH_TIMEOUT(PictureDifference(stream->LatestFrame(0),
                                                       PatternPicture({{0, 0}, kSize}, round * 5))
                                         .isEmpty(),
                                     10000);
            QVERIFY(!stream->HasEnded());

            cast.Close();
            QVERIFY(!cast.IsOpen());
            QVERIFY(!portal.WaitForLine(QStringLiteral("sessionclose ")).isEmpty());
        }
    }

    void failures_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("detail");
        QTest::newRow("the user closed the question")
            << "cancel" << int(Failure::Refused) << QStringLiteral("1");
        QTest::newRow("the desktop said no") << "refuse" << int(Failure::Refused) << "2";
        QTest::newRow("no PipeWire remote") << "no-remote" << int(Failure::Failed) << QString();
        QTest::newRow("no monitor shared") << "no-streams" << int(Failure::NoStreams) << QString();
        QTest::newRow("no ScreenCast interface") << "" << int(Failure::NoPortal) << QString();
    }
    void failures() {
        QFETCH(QString, mode);
        QFETCH(int, failure);
        QFETCH(QString, detail);
        StandIn portal(*m_bus, mode.isEmpty() ? QStringList{} : CastArgs(mode));
        QVERIFY(portal.IsReady());
        ScreenCastPortal cast(Connection());
        QSignalSpy started(&cast, &ScreenCastPortal::Started);
        QVERIFY(cast.Start());
        const ScreenCastPortal::Result result = WaitForStart(started);
        QCOMPARE(int(result.failure), failure);
        if (!detail.isEmpty())
            QCOMPARE(result.detail, detail);
        QVERIFY(!ScreenCastPortal::FailureMessage(result).isEmpty());
        QVERIFY(!cast.IsOpen());
        QVERIFY(!cast.IsStarting());
        QVERIFY(result.streams.empty());
        QVERIFY(!result.remote.isValid());
        // A session the portal made is closed again.
        if (!mode.isEmpty())
            QVERIFY(!portal.WaitForLine(QStringLiteral("sessionclose ")).isEmpty());
        QTest::qWait(100);
        QCOMPARE(started.size(), 1);
    }

    // A token the desktop will not take is dropped and the session made again
    // without one, as it would be the first time.
    void tokenRefused() {
        StandIn portal(*m_bus, CastArgs(QStringLiteral("token-refused")));
        QVERIFY(portal.IsReady());
        ScreenCastPortal cast(Connection());
        cast.SetRestoreToken(QStringLiteral("stale"));
        QSignalSpy started(&cast, &ScreenCastPortal::Started);
        QVERIFY(cast.Start());
        const ScreenCastPortal::Result result = WaitForStart(started);
        QCOMPARE(int(result.failure), int(Failure::None));
        QVERIFY(result.tokenRefused);
        QVERIFY(!result.tokenSpent);
        QCOMPARE(portal.WaitForLine(QStringLiteral("selectsources ")),
                 QStringLiteral("selectsources 1 multiple 1 2 stale"));
        QCOMPARE(portal.WaitForLine(QStringLiteral("selectsources ")),
                 QStringLiteral("selectsources 1 multiple 1 2 -"));
        QCOMPARE(result.restoreToken, QStringLiteral("standin-restore-1"));
    }

    // The desktop ends the session (the user stopped sharing): Closed, and
    // nothing is left open.
    void closedByDesktop() {
        StandIn portal(*m_bus, CastArgs(QStringLiteral("ok")));
        QVERIFY(portal.IsReady());
        ScreenCastPortal cast(Connection());
        QSignalSpy started(&cast, &ScreenCastPortal::Started);
        QSignalSpy closed(&cast, &ScreenCastPortal::Closed);
        QVERIFY(cast.Start());
        QCOMPARE(int(WaitForStart(started).failure), int(Failure::None));
        portal.Send("close-session");
        QVERIFY(closed.wait(5000));
        QVERIFY(!cast.IsOpen());
        QVERIFY(cast.SessionPath().isEmpty());
        // A new session can start.
        started.clear();
        QVERIFY(cast.Start());
        QCOMPARE(int(WaitForStart(started).failure), int(Failure::None));
    }

    // Given up while starting: Started comes once, with Cancelled, and the
    // portal's session is closed.
    void cancelWhileStarting() {
        StandIn portal(*m_bus, CastArgs(QStringLiteral("ok")) + QStringList{"--delay", "60000"});
        QVERIFY(portal.IsReady());
        ScreenCastPortal cast(Connection());
        QSignalSpy started(&cast, &ScreenCastPortal::Started);
        QSignalSpy asking(&cast, &ScreenCastPortal::Asking);
        QVERIFY(cast.Start());
        QVERIFY(!portal.WaitForLine(QStringLiteral("start ")).isEmpty());
        // The desktop is slow to answer: it is probably asking the user.
        QVERIFY(asking.wait(5000));
        QVERIFY(cast.IsStarting());
        QVERIFY(started.isEmpty());
        cast.Cancel();
        QCOMPARE(started.size(), 1);
        QCOMPARE(int(started.first().first().value<ScreenCastPortal::Result>().failure),
                 int(Failure::Cancelled));
        QVERIFY(!portal.WaitForLine(QStringLiteral("close ")).isEmpty());
        QVERIFY(!portal.WaitForLine(QStringLiteral("sessionclose ")).isEmpty());
        QVERIFY(!cast.IsStarting());
        QVERIFY(ScreenCastPortal::FailureMessage({}).isEmpty());
    }

    // The pictures of each format read, rows at a stride wider than the
    // row; data too short for the sizes gives nothing.
    void frameFormats_data() {
        QTest::addColumn<uint>("format");
        QTest::addColumn<QByteArray>("pixel"); // red 0x10, green 0x20, blue 0x30
        QTest::newRow("BGRx") << uint(SPA_VIDEO_FORMAT_BGRx) << QByteArray("\x30\x20\x10\x00", 4);
        QTest::newRow("BGRA") << uint(SPA_VIDEO_FORMAT_BGRA) << QByteArray("\x30\x20\x10\x80", 4);
        QTest::newRow("RGBx") << uint(SPA_VIDEO_FORMAT_RGBx) << QByteArray("\x10\x20\x30\x00", 4);
        QTest::newRow("xRGB") << uint(SPA_VIDEO_FORMAT_xRGB) << QByteArray("\x00\x10\x20\x30", 4);
        QTest::newRow("xBGR") << uint(SPA_VIDEO_FORMAT_xBGR) << QByteArray("\x00\x30\x20\x10", 4);
        QTest::newRow("RGB") << uint(SPA_VIDEO_FORMAT_RGB) << QByteArray("\x10\x20\x30", 3);
        QTest::newRow("BGR") << uint(SPA_VIDEO_FORMAT_BGR) << QByteArray("\x30\x20\x10", 3);
    }
    void frameFormats() {
        QFETCH(uint, format);
        QFETCH(QByteArray, pixel);
        const int width = 3, height = 2;
        const int stride = width * int(pixel.size()) + 5;
        QByteArray data(stride * height, '\x77');
        // Every pixel the colour, but the last one of the last row.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x != width - 1 || y != height - 1)
                    data.replace(y * stride + x * pixel.size(), pixel.size(), pixel);
        const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
        const QImage image = VideoFrameToImage(format, bytes, data.size(), width, height, stride);
        QCOMPARE(image.size(), QSize(width, height));
        QCOMPARE(image.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
        QCOMPARE(image.pixel(2, 0), qRgb(0x10, 0x20, 0x30));
        QCOMPARE(image.pixel(1, 1), qRgb(0x10, 0x20, 0x30));
        QVERIFY(image.pixel(2, 1) != qRgb(0x10, 0x20, 0x30));
        // The last row's bytes cut short; a stride narrower than a row.
        const qsizetype needed = qsizetype(stride) + width * pixel.size();
        QVERIFY(VideoFrameToImage(format, bytes, needed - 1, width, height, stride).isNull());
        QVERIFY(!VideoFrameToImage(format, bytes, needed, width, height, stride).isNull());
        QVERIFY(VideoFrameToImage(format, bytes, data.size(), width, height, 2).isNull());
    }
    void frameFormatNotRead() {
        const QByteArray data(64, '\0');
        QVERIFY(VideoFrameToImage(SPA_VIDEO_FORMAT_I420,
                                  reinterpret_cast<const uchar*>(data.constData()), data.size(), 4,
                                  4, 4)
                    .isNull());
    }

    void cleanupTestCase() {
        m_source.reset();
        m_pipewire.reset();
        m_bus.reset();
    }
};

QTEST_MAIN(TestScreenCast)
#include "test_screencast.moc"
