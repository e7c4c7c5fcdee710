// The commands to the running program: the command line that asks for them,
// the service on a bus of the test's own that the running program offers,
// and the real `pictra --capture`, `--pick`, `--target` talking to it, with
// the answers they get where nothing can be done, where a dialog is open,
// where no program runs and where there is no bus. Also the start in a
// Wayland session without XWayland.
#include "../common/messagerecorder.h"
#include "../common/privatebus.h"
#include "../common/runtoend.h"
#include "app/cmainframe.h"
#include "app/commandbus.h"
#include "app/commandline.h"
#include "app/commandservice.h"
#include "app/cpictraapp.h"
#include "capture/capturecommands.h"
#include "data/cdata.h"
#include "platform/sessiontype.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
QString Pictra() {
    return QStringLiteral(PICTRA_BINARY_DIR "/pictra");
}
} // namespace

class TestCommandService : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<CPictraApp> m_app;

    ProgramRun Send(const QStringList& args) {
        return RunToEnd(Pictra(), args, m_bus->Environment());
    }

private slots:
    void initTestCase() {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->IsValid());
        // The program offers its commands on what it takes for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->Address().toUtf8());
        SetMessageBoxHook(RecordMessage);
        theData = CData();
        m_app = std::make_unique<CPictraApp>();
        QVERIFY(m_app->InitInstance({}));
    }
    void cleanupTestCase() {
        m_app.reset();
        SetMessageBoxHook(nullptr);
    }
    void init() { g_messages.clear(); }

    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("command");
        QTest::addColumn<QRect>("area");
        using C = RemoteRequest::Command;
        QTest::newRow("capture") << QStringList{"--capture"} << true << int(C::Capture) << QRect();
        QTest::newRow("pick") << QStringList{"--pick"} << true << int(C::Pick) << QRect();
        QTest::newRow("target") << QStringList{"--target", "200,150,400,300"} << true
                                << int(C::Target) << QRect(200, 150, 400, 300);
        QTest::newRow("target left of the first screen")
            << QStringList{"--target", "-1920,0,640,480"} << true << int(C::Target)
            << QRect(-1920, 0, 640, 480);
        QTest::newRow("three numbers") << QStringList{"--target", "1,2,3"} << false << 0 << QRect();
        QTest::newRow("no width") << QStringList{"--target", "1,2,0,4"} << false << 0 << QRect();
        QTest::newRow("not numbers") << QStringList{"--target", "a,b,c,d"} << false << 0 << QRect();
        QTest::newRow("past the coordinates")
            << QStringList{"--target", "2147483600,0,100,10"} << false << 0 << QRect();
        QTest::newRow("no area") << QStringList{"--target"} << false << 0 << QRect();
        QTest::newRow("two commands")
            << QStringList{"--capture", "--pick"} << false << 0 << QRect();
        QTest::newRow("with a guide")
            << QStringList{"guide.pictra", "--capture"} << false << 0 << QRect();
    }
    void parse() {
        QFETCH(QStringList, args);
        QFETCH(bool, valid);
        QFETCH(int, command);
        QFETCH(QRect, area);
        const CommandRequest request = ParseCommandLine(args);
        if (!valid) {
            QVERIFY(std::holds_alternative<UsageError>(request));
            QVERIFY(std::get<UsageError>(request).text.contains(QLatin1String("--target X,Y,W,H")));
            return;
        }
        QVERIFY(std::holds_alternative<RemoteRequest>(request));
        QCOMPARE(int(std::get<RemoteRequest>(request).command), command);
        QCOMPARE(std::get<RemoteRequest>(request).area, area);
    }

    // What a desktop tool finds out by asking the service.
    void introspectable() {
        // Asked on a connection of its own, without blocking: the service
        // answers from this thread.
        QDBusConnection bus = m_bus->Connect(QStringLiteral("introspect"));
        QDBusPendingCall call = bus.asyncCall(QDBusMessage::createMethodCall(
            QLatin1String(CommandBus::kService), QLatin1String(CommandBus::kPath),
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")));
        QTRY_VERIFY(call.isFinished());
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        const QString xml = call.reply().arguments().value(0).toString();
        QVERIFY2(xml.contains(QLatin1String("<interface name=\"org.nemor.Pictra\">")),
                 qPrintable(xml));
        for (const char* method : {"Capture", "Pick", "Target"})
            QVERIFY(
                xml.contains(QStringLiteral("<method name=\"%1\">").arg(QLatin1String(method))));
        QCOMPARE(xml.count(QLatin1String("type=\"i\" direction=\"in\"")), 4);
    }

    // Each command runs as the toolbar's would; what the program told the
    // user is the command's answer, and its exit code 1. (No desktop here,
    // and no target: each has something to say.)
    void commandsAnswerWhatTheUserWasTold_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("told");
        QTest::newRow("capture") << QStringList{"--capture"} << NoTargetMessage();
        QTest::newRow("pick") << QStringList{"--pick"} << NoDesktopMessage();
        QTest::newRow("target") << QStringList{"--target", "10,20,300,200"} << NoDesktopMessage();
    }
    void commandsAnswerWhatTheUserWasTold() {
        QFETCH(QStringList, args);
        QFETCH(QString, told);
        const ProgramRun run = Send(args);
        QCOMPARE(run.code, 1);
        QCOMPARE(g_messages, QStringList{told});
        QCOMPARE(run.err, QStringLiteral("pictra: %1\n").arg(told));
        QCOMPARE(theData.PageCount(), 0);
    }

    // While a dialog of the program waits for the user, a command is refused.
    void refusedWhileADialogIsOpen() {
        QDialog dialog;
        ProgramRun run;
        QTimer::singleShot(0, &dialog, [&] {
            run = Send({QStringLiteral("--capture")});
            dialog.reject();
        });
        dialog.exec();
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, QStringLiteral("pictra: %1\n").arg(CommandService::BusyMessage()));
        QVERIFY(g_messages.isEmpty());
    }

    // Two commands sent at once both run, one after the other.
    void commandsRunInTurn() {
        QProcess first, second;
        for (QProcess* p : {&first, &second}) {
            p->setProcessEnvironment(m_bus->Environment());
            p->start(Pictra(), {QStringLiteral("--capture")});
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            first.state() == QProcess::NotRunning && second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(first.exitCode(), 1);
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(g_messages, QStringList({NoTargetMessage(), NoTargetMessage()}));
    }

    void noProgramRunning() {
        PrivateBus empty;
        QVERIFY(empty.IsValid());
        const ProgramRun run = RunToEnd(Pictra(), {QStringLiteral("--pick")}, empty.Environment());
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Nemor Pictra は起動していません")),
                 qPrintable(run.err));
    }

    void noSessionBus() {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("none")));
        const ProgramRun run = RunToEnd(Pictra(), {QStringLiteral("--capture")}, env);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("セッションバスにつながりません")),
                 qPrintable(run.err));
    }

    // In a Wayland session without XWayland our windows cannot live.
    void waylandWithoutXWayland() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-pictra-none"));
        const ProgramRun run = RunToEnd(Pictra(), {}, env);
        QCOMPARE(run.code, 1);
        SessionType session;
        session.wayland = true;
        QCOMPARE(run.err, QStringLiteral("pictra: %1\n").arg(SessionProblem(session)));
    }
};

QTEST_MAIN(TestCommandService)
#include "test_commandservice.moc"
