// sway's window tree read into window rectangles (a tree recorded from sway
// 1.7), the window under a point, and the IPC messages against a socket of
// the test's own: answers, answers in pieces, silence and garbage.
#include "platform/swayipc.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
QByteArray Fixture() {
    QFile file(QStringLiteral(PICTRA_SOURCE_DIR "/tests/platform/fixtures/swaytree.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Titles(const std::vector<SwayWindow>& windows) {
    QStringList titles;
    for (const SwayWindow& w : windows)
        titles << w.title;
    return titles;
}

// One IPC server for one connection, on a socket in a folder of its own.
class FakeSway {
public:
    enum class Mode { Answer, InPieces, Silent, WrongMagic, Oversized };

    explicit FakeSway(Mode mode) : m_mode(mode) {
        m_path = m_dir.filePath(QStringLiteral("sway.sock")).toLocal8Bit();
        m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
        m_ok = m_listen >= 0 &&
               bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               listen(m_listen, 1) == 0;
        if (m_ok)
            m_thread = std::thread([this] { Serve(); });
    }
    ~FakeSway() {
        m_stop = true;
        shutdown(m_listen, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        close(m_listen);
    }
    bool IsValid() const { return m_ok; }
    QString Path() const { return QString::fromLocal8Bit(m_path); }
    QByteArray Received() const { return m_received; }

private:
    void Serve() {
        const int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return;
        char header[14];
        if (ReadAll(fd, header, sizeof header)) {
            uint32_t length = 0, type = 0;
            std::memcpy(&length, header + 6, 4);
            std::memcpy(&type, header + 10, 4);
            QByteArray payload(length, '\0');
            ReadAll(fd, payload.data(), length);
            m_received = payload;
            const QByteArray body = "[{\"success\": true}]";
            uint32_t answerLength = m_mode == Mode::Oversized ? 0x7fffffffu : uint32_t(body.size());
            QByteArray answer(m_mode == Mode::WrongMagic ? "i4-ipc" : "i3-ipc");
            answer.append(reinterpret_cast<const char*>(&answerLength), 4);
            answer.append(reinterpret_cast<const char*>(&type), 4);
            answer.append(body);
            if (m_mode == Mode::InPieces) {
                for (char c : answer) {
                    if (send(fd, &c, 1, MSG_NOSIGNAL) != 1)
                        break;
                    usleep(2000);
                }
            } else if (m_mode != Mode::Silent) {
                if (send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL) < 0)
                    m_ok = false;
            }
        }
        while (!m_stop) // keep the connection open, saying nothing more
            usleep(10000);
        close(fd);
    }
    static bool ReadAll(int fd, char* data, size_t size) {
        while (size > 0) {
            const ssize_t n = read(fd, data, size);
            if (n <= 0)
                return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }

    Mode m_mode;
    QTemporaryDir m_dir;
    QByteArray m_path;
    QByteArray m_received;
    int m_listen = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
} // namespace

class TestSwayIpc : public QObject {
    Q_OBJECT

private slots:
    // Floating windows above tiled ones, the one raised last first; windows
    // of other workspaces, background tabs and the scratchpad are not shown.
    void recordedTree() {
        const std::vector<SwayWindow> windows = ParseSwayTree(Fixture());
        QCOMPARE(Titles(windows), (QStringList{"Upper", "Lower", "Tiled", "TabFront"}));
        const SwayWindow& upper = windows.front();
        QCOMPARE(upper.rect, QRect(150, 120, 300, 200));
        QCOMPARE(upper.appId, QStringLiteral("pictra-pattern"));
        QVERIFY(upper.floating);
        QVERIFY(upper.focused);
        QCOMPARE(upper.pid, 123);
        QCOMPARE(windows[3].rect, QRect(800, 25, 800, 875)); // below the tab bar
        QVERIFY(!windows[3].floating);
    }

    void windowAt_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<qint64>("ignorePid");
        QTest::addColumn<QString>("title");
        QTest::newRow("where two overlap") << QPoint(160, 130) << qint64(0) << "Upper";
        QTest::newRow("ours left out") << QPoint(160, 130) << qint64(123) << "Lower";
        QTest::newRow("only the lower") << QPoint(120, 110) << qint64(0) << "Lower";
        QTest::newRow("tiled") << QPoint(10, 800) << qint64(0) << "Tiled";
        QTest::newRow("tab shown") << QPoint(900, 500) << qint64(0) << "TabFront";
        QTest::newRow("tab bar") << QPoint(900, 10) << qint64(0) << QString();
        QTest::newRow("off the output") << QPoint(1700, 10) << qint64(0) << QString();
    }
    void windowAt() {
        QFETCH(QPoint, point);
        QFETCH(qint64, ignorePid);
        QFETCH(QString, title);
        const std::optional<SwayWindow> hit =
            SwayWindowAt(ParseSwayTree(Fixture()), point, ignorePid);
        QCOMPARE(hit ? hit->title : QString(), title);
    }

    // A fullscreen window covers the rest; an XWayland window is named by its
    // X11 class and window id.
    void fullscreenXWayland() {
        const QByteArray tree = R"({"type": "root", "nodes": [
            {"type": "output", "name": "HEADLESS-1", "nodes": [
              {"type": "workspace", "name": "1", "nodes": [
                {"type": "con", "name": "Full", "shell": "xwayland", "visible": true,
                 "fullscreen_mode": 1, "pid": 7, "app_id": null, "window": 4194316,
                 "window_properties": {"class": "Gimp"},
                 "rect": {"x": 0, "y": 0, "width": 1600, "height": 900}}],
               "floating_nodes": [
                {"type": "floating_con", "name": "Float", "shell": "xdg_shell",
                 "visible": true, "pid": 8, "app_id": "float",
                 "rect": {"x": 10, "y": 10, "width": 100, "height": 100}}]}]}]})";
        const std::vector<SwayWindow> windows = ParseSwayTree(tree);
        QCOMPARE(Titles(windows), (QStringList{"Full", "Float"}));
        QCOMPARE(windows[0].appId, QStringLiteral("Gimp"));
        QCOMPARE(windows[0].x11Window, 4194316u);
        QCOMPARE(SwayWindowAt(windows, {50, 50})->title, QStringLiteral("Full"));
    }

    void notATree_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("i3-ipc\x01\x02");
        QTest::newRow("a command's answer") << QByteArray("[{\"success\": true}]");
        QTest::newRow("no nodes") << QByteArray("{\"type\": \"root\"}");
    }
    void notATree() {
        QFETCH(QByteArray, json);
        QVERIFY(ParseSwayTree(json).empty());
    }

    void messages_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("answered");
        QTest::newRow("answer") << int(FakeSway::Mode::Answer) << true;
        QTest::newRow("answer in pieces") << int(FakeSway::Mode::InPieces) << true;
        QTest::newRow("silence") << int(FakeSway::Mode::Silent) << false;
        QTest::newRow("not sway's protocol") << int(FakeSway::Mode::WrongMagic) << false;
        QTest::newRow("length past any tree") << int(FakeSway::Mode::Oversized) << false;
    }
    void messages() {
        QFETCH(int, mode);
        QFETCH(bool, answered);
        FakeSway sway{FakeSway::Mode(mode)};
        QVERIFY(sway.IsValid());
        QString why;
        const std::unique_ptr<SwayIpc> ipc = SwayIpc::Open(sway.Path(), &why);
        QVERIFY2(ipc, qPrintable(why));
        QElapsedTimer clock;
        clock.start();
        const std::optional<QByteArray> answer = ipc->Request(0, "focus left", 500);
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(bool(answer), answered);
        if (answered) {
            QCOMPARE(*answer, QByteArray("[{\"success\": true}]"));
            QCOMPARE(sway.Received(), QByteArray("focus left"));
        } else {
            // Out of step after a failed message: nothing more is believed.
            QVERIFY(!ipc->Request(0, "focus right", 100));
        }
    }

    void noSocket() {
        QString why;
        QVERIFY(!SwayIpc::Open(QString(), &why));
        QVERIFY(!why.isEmpty());
        QTemporaryDir dir;
        QVERIFY(!SwayIpc::Open(dir.filePath(QStringLiteral("none.sock")), &why));
        QVERIFY(!SwayIpc::Open(QString(200, QLatin1Char('x')), &why));
    }
};

QTEST_GUILESS_MAIN(TestSwayIpc)
#include "test_swayipc.moc"
