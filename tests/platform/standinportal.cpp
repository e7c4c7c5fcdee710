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
#include "../e2e/patternpixel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {
constexpr char kService[] = "org.freedesktop.portal.Desktop";
constexpr char kPath[] = "/org/freedesktop/portal/desktop";
constexpr char kScreenshot[] = "org.freedesktop.portal.Screenshot";
constexpr char kRequest[] = "org.freedesktop.portal.Request";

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

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QDBusConnection bus(connection);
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
    QSet<QString> m_closed;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
    parser.addOptions({mode, delay, code, size, picture, dir});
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

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() ||
        !bus.registerVirtualObject(QLatin1String(kPath), &portal, QDBusConnection::SubPath) ||
        !bus.registerService(QLatin1String(kService))) {
        std::fprintf(stderr, "standin portal: cannot own %s\n", kService);
        return 1;
    }
    Say(QStringLiteral("ready"));
    return app.exec();
}
