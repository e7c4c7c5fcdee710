// A stand-in for the desktop portal's Screenshot interface, for the tests: it
// owns org.freedesktop.portal.Desktop on the session bus it is started on and
// answers the way real portals do, or the ways they fail.
//
// Usage: pictra_standinportal [--mode MODE] [--delay MS] [--size WxH | --picture FILE]
//                             [--dir DIR] [--code N]
// Modes:
//   ok          answers 0 with a fresh PNG file (default)
//   code        answers with --code N (1: the user cancelled, 2: refused)
//   late-reply  answers the call itself only after --delay, as a portal that
//               asks the user first does, then 0
//   silent      answers the call, never the request (until it is closed)
//   vanish      leaves the bus as soon as the call comes, answering nothing
//   unreadable  answers 0 with a file that is no picture
//   no-uri      answers 0 without a file
//   other-path  ignores handle_token and answers on a path of its own, the
//               answer sent before the call's reply
//   no-screenshot  owns the name but has no Screenshot interface
// --delay (default 0) comes before every answer of the request. The picture
// is the test pattern of --size (default 64x48) or a copy of --picture,
// written into --dir (default the temporary folder) under a new name per call.
// It prints "ready" once it owns the name, and one line per call it gets:
// "screenshot TOKEN INTERACTIVE PARENT" ("-" for no parent window) and
// "close PATH".
//
// With --screencast MODE it offers the ScreenCast interface too, sharing the
// PipeWire node --node (a monitor at --cast-rect X,Y,W,H) through a new
// connection to the PipeWire socket --pipewire:
//   ok          every step answers 0; Start gives the restore token
//               "standin-restore-N" (N counts the sessions started)
//   cancel      Start answers 1, as when the user closes the desktop's question
//   refuse      Start answers 2
//   token-refused  SelectSources answers 2 whenever a restore token comes
//   no-remote   OpenPipeWireRemote fails
//   no-streams  Start answers 0 without a stream
// --streams N shares the node N times (default 1), the monitors side by side
// from --cast-rect to the right.
// It prints "createsession TOKEN", "selectsources TYPES MULTIPLE CURSOR PERSIST
// RESTORE" ("-" for none), "start PARENT", "openremote" and "sessionclose
// PATH". A line "close-session" on its standard input ends the open
// sessions as a desktop does when the user stops sharing (the Closed signal).
#include "../e2e/patternpixel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <QDBusUnixFileDescriptor>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A stream of a screen-cast answer, (ua{sv}), and a position or size, (ii).
struct CastPair {
    int a = 0, b = 0;
};
struct CastStream {
    uint node = 0;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(CastPair)
Q_DECLARE_METATYPE(CastStream)
QDBusArgument& operator<<(QDBusArgument& arg, const CastPair& p) {
    arg.beginStructure();
    arg << p.a << p.b;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, CastPair& p) {
    arg.beginStructure();
    arg >> p.a >> p.b;
    arg.endStructure();
    return arg;
}
QDBusArgument& operator<<(QDBusArgument& arg, const CastStream& s) {
    arg.beginStructure();
    arg << s.node << s.properties;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, CastStream& s) {
    arg.beginStructure();
    arg >> s.node >> s.properties;
    arg.endStructure();
    return arg;
}

namespace {
constexpr char kService[] = "org.freedesktop.portal.Desktop";
constexpr char kPath[] = "/org/freedesktop/portal/desktop";
constexpr char kScreenshot[] = "org.freedesktop.portal.Screenshot";
constexpr char kRequest[] = "org.freedesktop.portal.Request";
constexpr char kScreenCast[] = "org.freedesktop.portal.ScreenCast";
constexpr char kSession[] = "org.freedesktop.portal.Session";

// A new connection to the PipeWire daemon's socket; -1 on failure.
int ConnectSocket(const QString& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    if (fd < 0 || size_t(name.size()) >= sizeof(address.sun_path)) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Portal : public QDBusVirtualObject {
public:
    QString mode = QStringLiteral("ok");
    int delayMs = 0;
    uint code = 0;
    QSize size{64, 48};
    QString picturePath;
    QString dir = QDir::tempPath();
    QString castMode;
    uint node = 0;
    QRect castRect{0, 0, 64, 48};
    QString pipewire;
    int streamCount = 1;

    QString introspect(const QString&) const override { return {}; }

    // Ends every open session as the desktop does.
    void CloseSessions(QDBusConnection bus) {
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
            QDBusMessage signal = QDBusMessage::createTargetedSignal(
                it.value(), it.key(), QLatin1String(kSession), QStringLiteral("Closed"));
            signal << QVariantMap();
            bus.send(signal);
        }
        m_sessions.clear();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QDBusConnection bus(connection);
        if (!castMode.isEmpty() && HandleScreenCast(message, bus))
            return true;
        if (message.interface() == QLatin1String(kRequest) &&
            message.member() == QLatin1String("Close")) {
            Say(QStringLiteral("close ") + message.path());
            m_closed.insert(message.path());
            bus.send(message.createReply());
            return true;
        }
        if (message.path() != QLatin1String(kPath) ||
            message.interface() != QLatin1String(kScreenshot) ||
            message.member() != QLatin1String("Screenshot") || mode == "no-screenshot")
            return false;

        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        const QString parent = message.arguments().value(0).toString();
        Say(QStringLiteral("screenshot %1 %2 %3")
                .arg(token,
                     options.value(QStringLiteral("interactive")).toBool()
                         ? QStringLiteral("interactive")
                         : QStringLiteral("noninteractive"),
                     parent.isEmpty() ? QStringLiteral("-") : parent));
        if (mode == "vanish") {
            QCoreApplication::exit(0);
            return true;
        }
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path =
            mode == "other-path"
                ? QStringLiteral("%1/request/standin/%2").arg(QLatin1String(kPath)).arg(++m_count)
                : QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPath), sender, token);

        message.setDelayedReply(true);
        const QDBusMessage reply = message.createReply(QVariant::fromValue(QDBusObjectPath(path)));
        const QString caller = message.service();
        if (mode == "late-reply") {
            QTimer::singleShot(delayMs, [bus, reply, caller, path, this]() mutable {
                bus.send(reply);
                Respond(bus, caller, path);
            });
            return true;
        }
        if (mode == "other-path") {
            // The answer before the reply: the order a client must cope with
            // when it cannot know the path in advance.
            Respond(bus, caller, path);
            bus.send(reply);
            return true;
        }
        bus.send(reply);
        if (mode == "silent")
            return true;
        QTimer::singleShot(delayMs,
                           [bus, caller, path, this]() mutable { Respond(bus, caller, path); });
        return true;
    }

private:
    bool HandleScreenCast(const QDBusMessage& message, QDBusConnection& bus) {
        if (message.interface() == QLatin1String(kSession) &&
            message.member() == QLatin1String("Close")) {
            Say(QStringLiteral("sessionclose ") + message.path());
            m_sessions.remove(message.path());
            bus.send(message.createReply());
            return true;
        }
        if (message.path() != QLatin1String(kPath) ||
            message.interface() != QLatin1String(kScreenCast))
            return false;
        const QList<QVariant> args = message.arguments();
        const QString caller = message.service();
        QString sender = caller.mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString member = message.member();
        const QVariantMap options = qdbus_cast<QVariantMap>(args.value(args.size() - 1));
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        const QString request =
            QStringLiteral("%1/request/%2/%3").arg(QLatin1String(kPath), sender, token);
        // Start answers after --delay, as a desktop that asks the user does.
        const int delay = member == QLatin1String("Start") ? delayMs : 0;
        if (member != QLatin1String("OpenPipeWireRemote"))
            bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        auto answer = [bus, caller, request, delay, this](uint code, const QVariantMap& results) {
            QTimer::singleShot(delay, [bus, caller, request, code, results, this]() mutable {
                if (m_closed.contains(request))
                    return;
                QDBusMessage signal = QDBusMessage::createTargetedSignal(
                    caller, request, QLatin1String(kRequest), QStringLiteral("Response"));
                signal << code << results;
                bus.send(signal);
            });
        };
        if (member == QLatin1String("CreateSession")) {
            const QString sessionToken =
                options.value(QStringLiteral("session_handle_token")).toString();
            Say(QStringLiteral("createsession ") + sessionToken);
            const QString session =
                QStringLiteral("%1/session/%2/%3").arg(QLatin1String(kPath), sender, sessionToken);
            m_sessions.insert(session, caller);
            answer(0, {{QStringLiteral("session_handle"), session}});
            return true;
        }
        if (member == QLatin1String("SelectSources")) {
            const QString restore = options.value(QStringLiteral("restore_token")).toString();
            Say(QStringLiteral("selectsources %1 %2 %3 %4 %5")
                    .arg(options.value(QStringLiteral("types")).toUInt())
                    .arg(options.value(QStringLiteral("multiple")).toBool() ? "multiple" : "one")
                    .arg(options.value(QStringLiteral("cursor_mode")).toUInt())
                    .arg(options.value(QStringLiteral("persist_mode")).toUInt())
                    .arg(restore.isEmpty() ? QStringLiteral("-") : restore));
            answer(castMode == "token-refused" && !restore.isEmpty() ? 2 : 0, {});
            return true;
        }
        if (member == QLatin1String("Start")) {
            const QString parent = args.value(1).toString();
            Say(QStringLiteral("start ") + (parent.isEmpty() ? QStringLiteral("-") : parent));
            if (castMode == "cancel" || castMode == "refuse") {
                answer(castMode == "cancel" ? 1 : 2, {});
                return true;
            }
            QVariantMap results;
            results.insert(QStringLiteral("restore_token"),
                           QStringLiteral("standin-restore-%1").arg(++m_started));
            if (castMode != "no-streams") {
                QList<CastStream> streams;
                for (int i = 0; i < streamCount; ++i) {
                    const QRect rect = castRect.translated(i * castRect.width(), 0);
                    CastStream stream;
                    stream.node = node;
                    stream.properties.insert(QStringLiteral("position"),
                                             QVariant::fromValue(CastPair{rect.x(), rect.y()}));
                    stream.properties.insert(
                        QStringLiteral("size"),
                        QVariant::fromValue(CastPair{rect.width(), rect.height()}));
                    stream.properties.insert(QStringLiteral("source_type"), 1u);
                    streams << stream;
                }
                results.insert(QStringLiteral("streams"), QVariant::fromValue(streams));
            }
            answer(0, results);
            return true;
        }
        if (member == QLatin1String("OpenPipeWireRemote")) {
            Say(QStringLiteral("openremote"));
            const int fd = castMode == "no-remote" ? -1 : ConnectSocket(pipewire);
            if (fd < 0) {
                bus.send(
                    message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.Failed"),
                                             QStringLiteral("no PipeWire here")));
                return true;
            }
            bus.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(fd))));
            close(fd);
            return true;
        }
        return false;
    }

    void Respond(QDBusConnection& bus, const QString& caller, const QString& path) {
        if (m_closed.contains(path))
            return;
        QVariantMap results;
        uint answer = 0;
        if (mode == "code") {
            answer = code;
        } else if (mode == "unreadable") {
            results.insert(QStringLiteral("uri"), NewFile(QByteArray("no picture here")));
        } else if (mode != "no-uri") {
            results.insert(QStringLiteral("uri"), NewPicture());
        }
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            caller, path, QLatin1String(kRequest), QStringLiteral("Response"));
        signal << answer << results;
        bus.send(signal);
    }

    QString NewFile(const QByteArray& bytes) {
        QTemporaryFile file(dir + QStringLiteral("/standin-XXXXXX.png"));
        file.setAutoRemove(false);
        if (!file.open() || file.write(bytes) != bytes.size())
            return {};
        return QUrl::fromLocalFile(file.fileName()).toString();
    }

    QString NewPicture() {
        QImage picture;
        if (!picturePath.isEmpty()) {
            picture.load(picturePath);
        } else {
            picture = QImage(size, QImage::Format_RGB32);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const PatternRgb p = PatternPixel(x, y);
                    picture.setPixel(x, y, qRgb(p.r, p.g, p.b));
                }
        }
        QTemporaryFile file(dir + QStringLiteral("/standin-XXXXXX.png"));
        file.setAutoRemove(false);
        if (!file.open() || !picture.save(&file, "PNG"))
            return {};
        return QUrl::fromLocalFile(file.fileName()).toString();
    }

    int m_count = 0;
    int m_started = 0;
    QSet<QString> m_closed;
    // The open sessions and who opened them.
    QHash<QString, QString> m_sessions;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<CastPair>();
    qDBusRegisterMetaType<CastStream>();
    qDBusRegisterMetaType<QList<CastStream>>();
    QCommandLineParser parser;
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("mode"),
                                  QStringLiteral("MODE"), QStringLiteral("ok"));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("ms"),
                                   QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption code(QStringLiteral("code"), QStringLiteral("code"),
                                  QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("size"),
                                  QStringLiteral("WxH"), QStringLiteral("64x48"));
    const QCommandLineOption picture(QStringLiteral("picture"), QStringLiteral("picture"),
                                     QStringLiteral("FILE"));
    const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("folder"),
                                 QStringLiteral("DIR"));
    const QCommandLineOption screencast(QStringLiteral("screencast"), QStringLiteral("mode"),
                                        QStringLiteral("MODE"));
    const QCommandLineOption node(QStringLiteral("node"), QStringLiteral("node"),
                                  QStringLiteral("ID"), QStringLiteral("0"));
    const QCommandLineOption castRect(QStringLiteral("cast-rect"), QStringLiteral("rectangle"),
                                      QStringLiteral("X,Y,W,H"));
    const QCommandLineOption pipewire(QStringLiteral("pipewire"), QStringLiteral("socket"),
                                      QStringLiteral("PATH"));
    const QCommandLineOption streams(QStringLiteral("streams"), QStringLiteral("count"),
                                     QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions(
        {mode, delay, code, size, picture, dir, screencast, node, castRect, pipewire, streams});
    parser.process(app);

    Portal portal;
    portal.mode = parser.value(mode);
    portal.delayMs = parser.value(delay).toInt();
    portal.code = parser.value(code).toUInt();
    const QStringList wh = parser.value(size).split(QLatin1Char('x'));
    if (wh.size() == 2)
        portal.size = QSize(wh[0].toInt(), wh[1].toInt());
    portal.picturePath = parser.value(picture);
    if (parser.isSet(dir))
        portal.dir = parser.value(dir);
    portal.castMode = parser.value(screencast);
    portal.node = parser.value(node).toUInt();
    portal.pipewire = parser.value(pipewire);
    portal.streamCount = std::max(1, parser.value(streams).toInt());
    if (const QStringList r = parser.value(castRect).split(QLatin1Char(',')); r.size() == 4)
        portal.castRect = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() ||
        !bus.registerVirtualObject(QLatin1String(kPath), &portal, QDBusConnection::SubPath) ||
        !bus.registerService(QLatin1String(kService))) {
        std::fprintf(stderr, "standin portal: cannot own %s\n", kService);
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[128];
        const ssize_t n = read(STDIN_FILENO, line, sizeof(line) - 1);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        if (QByteArray(line, int(n)).contains("close-session"))
            portal.CloseSessions(bus);
    });
    Say(QStringLiteral("ready"));
    return app.exec();
}
