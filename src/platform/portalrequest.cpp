#include "platform/portalrequest.h"

#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QRandomGenerator>

#include <climits>

namespace {
// The part of a portal object's path that names the caller: ":1.42" gives "1_42".
QString SenderPart(const QString& uniqueName) {
    QString part = uniqueName;
    if (part.startsWith(QLatin1Char(':')))
        part.remove(0, 1);
    part.replace(QLatin1Char('.'), QLatin1Char('_'));
    return part;
}
} // namespace

QString PortalRequest::NewToken() {
    static quint32 counter = 0;
    return QStringLiteral("pictra_%1_%2")
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate() & 0xffffff);
}

QString PortalRequest::ObjectPath(const QDBusConnection& bus, const QString& kind,
                                  const QString& token) {
    return QStringLiteral("%1/%2/%3/%4")
        .arg(QLatin1String(kPath), kind, SenderPart(bus.baseService()), token);
}

bool PortalRequest::MeansNoPortal(const QString& error) {
    static const char* const kNames[] = {
        "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
        "org.freedesktop.DBus.Error.UnknownMethod",  "org.freedesktop.DBus.Error.UnknownInterface",
        "org.freedesktop.DBus.Error.UnknownObject",  "org.freedesktop.DBus.Error.TimedOut",
        "org.freedesktop.DBus.Error.Disconnected",
    };
    for (const char* name : kNames)
        if (error == QLatin1String(name))
            return true;
    return error.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

PortalRequest::PortalRequest(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    qRegisterMetaType<PortalRequest::Reply>();
    m_asking.setSingleShot(true);
    m_asking.setInterval(kAskingAfterMs);
    connect(&m_asking, &QTimer::timeout, this, [this] {
        if (m_running)
            emit Asking();
    });
    m_answerLimit.setSingleShot(true);
    m_answerLimit.setInterval(kDefaultAnswerLimitMs);
    connect(&m_answerLimit, &QTimer::timeout, this, [this] {
        // The portal is told that the request is given up.
        const QString path = m_requestPath;
        Finish({Outcome::NoAnswer, 0, {}, {}, 0});
        CloseRequest(path);
    });
}

PortalRequest::~PortalRequest() {
    Unsubscribe();
}

bool PortalRequest::Start(const QString& interface, const QString& method,
                          const QVariantList& arguments, QVariantMap options) {
    if (m_running)
        return false;
    m_running = true;
    m_startedMs = QDateTime::currentMSecsSinceEpoch();
    if (!m_bus.isConnected()) {
        FinishLater(Outcome::NoPortal, QStringLiteral("no session bus"));
        return true;
    }

    // The portal leaving the bus means no answer will come.
    m_watcher = std::make_unique<QDBusServiceWatcher>(QLatin1String(kService), m_bus,
                                                      QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        if (m_running)
            Finish({Outcome::PortalStopped, 0, {}, QLatin1String(kService), 0});
    });

    const QString token = NewToken();
    Subscribe(ObjectPath(m_bus, QStringLiteral("request"), token));

    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService),
                                                       QLatin1String(kPath), interface, method);
    options.insert(QStringLiteral("handle_token"), token);
    QVariantList all = arguments;
    all << options;
    call.setArguments(all);
    // Some portals answer the call itself only after the user has been asked,
    // so the call has no time limit of its own: the bus reports a missing or
    // failing service, and the watcher a portal that goes away.
    m_call = std::make_unique<QDBusPendingCallWatcher>(m_bus.asyncCall(call, INT_MAX));
    connect(m_call.get(), &QDBusPendingCallWatcher::finished, this, &PortalRequest::OnReply);
    m_asking.start();
    m_answerLimit.start();
    return true;
}

void PortalRequest::Cancel() {
    if (!m_running)
        return;
    const QString path = m_requestPath;
    Finish({Outcome::Cancelled, 0, {}, {}, 0});
    CloseRequest(path);
}

void PortalRequest::CloseRequest(const QString& path) {
    if (path.isEmpty() || !m_bus.isConnected())
        return;
    m_bus.call(QDBusMessage::createMethodCall(QLatin1String(kService), path,
                                              QLatin1String(kRequestInterface),
                                              QStringLiteral("Close")),
               QDBus::NoBlock);
}

void PortalRequest::OnReply(QDBusPendingCallWatcher* call) {
    if (!m_running || call != m_call.get())
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        const QDBusError error = reply.error();
        const QString detail = error.name() + QLatin1String(": ") + error.message();
        // The call has no time limit: no reply means the portal went away.
        const Outcome outcome = error.type() == QDBusError::NoReply ? Outcome::PortalStopped
                                : MeansNoPortal(error.name())       ? Outcome::NoPortal
                                                                    : Outcome::Failed;
        Finish({outcome, 0, {}, detail, 0});
        return;
    }
    // Portals older than the handle_token option answer on a path of their own.
    const QString path = reply.value().path();
    if (!path.isEmpty() && path != m_requestPath) {
        m_requestPath = path;
        const auto early = m_early.find(path);
        if (early != m_early.end())
            OnResponse(*early);
    }
}

void PortalRequest::OnResponse(const QDBusMessage& message) {
    if (!m_running)
        return;
    if (message.path() != m_requestPath) {
        // A portal that chose a path of its own may answer before its reply
        // to the call has been handled: the answer waits for the reply.
        if (m_early.size() < 8)
            m_early.insert(message.path(), message);
        return;
    }
    const QList<QVariant> args = message.arguments();
    if (args.size() < 1 || !args.at(0).canConvert<uint>()) {
        Finish({Outcome::Failed, 0, {}, QStringLiteral("malformed answer"), 0});
        return;
    }
    QVariantMap results;
    if (args.size() > 1)
        results = qdbus_cast<QVariantMap>(args.at(1));
    Finish({Outcome::Answered, args.at(0).toUInt(), results, {}, 0});
}

// The portal's answers are sent to this connection alone; every path is
// listened to, since older portals answer on a path of their own.
void PortalRequest::Subscribe(const QString& path) {
    m_requestPath = path;
    m_early.clear();
    m_subscribed =
        m_bus.connect(QLatin1String(kService), QString(), QLatin1String(kRequestInterface),
                      QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
}

void PortalRequest::Unsubscribe() {
    if (m_subscribed)
        m_bus.disconnect(QLatin1String(kService), QString(), QLatin1String(kRequestInterface),
                         QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
    m_subscribed = false;
    m_requestPath.clear();
    m_early.clear();
}

void PortalRequest::Finish(Reply reply) {
    if (!m_running)
        return;
    m_running = false;
    m_asking.stop();
    m_answerLimit.stop();
    Unsubscribe();
    // Both may be the sender of the signal being handled: delete them later.
    if (m_call)
        m_call.release()->deleteLater();
    if (m_watcher)
        m_watcher.release()->deleteLater();
    reply.elapsedMs = QDateTime::currentMSecsSinceEpoch() - m_startedMs;
    emit Finished(reply);
}

void PortalRequest::FinishLater(Outcome outcome, const QString& detail) {
    QTimer::singleShot(0, this,
                       [this, outcome, detail] { Finish({outcome, 0, {}, detail, 0}); });
}
