// The kind of session from the environment, and the Qt platform it leads to.
#include "platform/sessiontype.h"

#include <QtTest>

class TestSessionType : public QObject {
    Q_OBJECT

private slots:
    void detect_data() {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("xwayland");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("problem");
        QTest::newRow("X11") << QStringList{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"} << "" << false
                             << false << "" << false;
        QTest::newRow("Wayland with XWayland")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << "" << true << true << "xcb"
            << false;
        QTest::newRow("Wayland asked for by the user")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"} << "wayland" << true << true
            << "xcb" << false;
        QTest::newRow("Wayland first, then X11")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"} << "wayland;xcb" << true
            << true << "xcb" << false;
        QTest::newRow("offscreen kept") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"}
                                        << "offscreen" << true << true << "offscreen" << false;
        QTest::newRow("session type only") << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"}
                                           << "" << true << true << "xcb" << false;
        QTest::newRow("session type in capitals")
            << QStringList{"XDG_SESSION_TYPE=Wayland", "DISPLAY=:0"} << "" << true << true << "xcb"
            << false;
        QTest::newRow("no XWayland")
            << QStringList{"WAYLAND_DISPLAY=wayland-0"} << "" << true << false << "" << true;
        QTest::newRow("empty DISPLAY") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY="} << ""
                                       << true << false << "" << true;
        QTest::newRow("nothing") << QStringList{} << "" << false << false << "" << false;
    }
    void detect() {
        QFETCH(QStringList, env);
        QFETCH(QString, requested);
        QFETCH(bool, wayland);
        QFETCH(bool, xwayland);
        QFETCH(QString, platform);
        QFETCH(bool, problem);
        QProcessEnvironment e;
        for (const QString& pair : env)
            e.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        const SessionType s = DetectSession(e);
        QCOMPARE(s.wayland, wayland);
        QCOMPARE(s.HasXWayland(), xwayland);
        QCOMPARE(QtPlatformFor(s, requested), platform);
        QCOMPARE(!SessionProblem(s).isEmpty(), problem);
    }

    void swayAndDesktop() {
        QProcessEnvironment e;
        e.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-1"));
        e.insert(QStringLiteral("SWAYSOCK"), QStringLiteral("/run/user/1000/sway-ipc.sock"));
        e.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
        const SessionType s = DetectSession(e);
        QCOMPARE(s.swaySocket, QStringLiteral("/run/user/1000/sway-ipc.sock"));
        QCOMPARE(s.desktop, QStringLiteral("sway"));
    }
};

QTEST_GUILESS_MAIN(TestSessionType)
#include "test_sessiontype.moc"
