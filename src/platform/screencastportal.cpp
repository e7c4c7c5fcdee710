#include "platform/screencastportal.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDateTime>

namespace {
// A pair of integers of an answer, "(ii)": a position or a size.
bool ReadPair(const QVariant& value, int& a, int& b) {
    if (!value.canConvert<QDBusArgument>())
        return false;
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::StructureType)
        return false;
    arg.beginStructure();
    arg >> a >> b;
    arg.endStructure();
    return true;
}

// The streams of Start's answer, "a(ua{sv})".
std::vector<ScreenCastPortal::Stream> ReadStreams(const QVariant& value) {
    std::vector<ScreenCastPortal::Stream> streams;
    if (!value.canConvert<QDBusArgument>())
        return streams;
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::ArrayType)
        return streams;
    arg.beginArray();
    while (!arg.atEnd()) {
        if (arg.currentType() != QDBusArgument::StructureType)
            break;
        ScreenCastPortal::Stream stream;
        QVariantMap properties;
        arg.beginStructure();
        arg >> stream.node >> properties;
        arg.endStructure();
        int x = 0, y = 0, w = 0, h = 0;
        if (ReadPair(properties.value(QStringLiteral("size")), w, h) && w > 0 && h > 0) {
            ReadPair(properties.value(QStringLiteral("position")), x, y);
            stream.rect = QRect(x, y, w, h);
        }
        streams.push_back(stream);
    }
    arg.endArray();
    return streams;
}

} // namespace

ScreenCastPortal::ScreenCastPortal(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    qRegisterMetaType<ScreenCastPortal::Result>();
}

ScreenCastPortal::~ScreenCastPortal() {
    Close();
}

bool ScreenCastPortal::Start() {
    if (m_step != Step::Idle)
        return false;
    m_result = Result();
    m_asked = false;
    m_tokenSent = m_restoreToken;
    m_startedMs = QDateTime::currentMSecsSinceEpoch();
    CreateSession();
    return true;
}

void ScreenCastPortal::CreateSession() {
    QVariantMap options;
    options.insert(QStringLiteral("session_handle_token"), PortalRequest::NewToken());
    Request(Step::CreateSession, QStringLiteral("CreateSession"), {}, options);
}

void ScreenCastPortal::Request(Step step, const QString& method, const QVariantList& arguments,
                               const QVariantMap& options) {
    m_step = step;
    // The request before may be the sender of the signal being handled.
    if (m_request)
        m_request.release()->deleteLater();
    m_request = std::make_unique<PortalRequest>(m_bus);
    if (m_answerLimitMs > 0)
        m_request->SetAnswerLimitMs(m_answerLimitMs);
    connect(m_request.get(), &PortalRequest::Asking, this, [this] {
        if (!m_asked) {
            m_asked = true;
            emit Asking();
        }
    });
    connect(m_request.get(), &PortalRequest::Finished, this, &ScreenCastPortal::OnAnswer);
    m_request->Start(QLatin1String(kInterface), method, arguments, options);
}

void ScreenCastPortal::OnAnswer(const PortalRequest::Reply& reply) {
    if (!IsStarting() || sender() != m_request.get())
        return;
    switch (reply.outcome) {
    case PortalRequest::Outcome::NoPortal:
        // A portal without ScreenCast is no portal for the stream.
        Fail(Failure::NoPortal, reply.detail);
        return;
    case PortalRequest::Outcome::PortalStopped:
        Fail(Failure::PortalStopped, reply.detail);
        return;
    case PortalRequest::Outcome::Failed:
        Fail(Failure::Failed, reply.detail);
        return;
    case PortalRequest::Outcome::NoAnswer:
        Fail(Failure::NoAnswer, reply.detail);
        return;
    case PortalRequest::Outcome::Cancelled:
        Fail(Failure::Cancelled, {});
        return;
    case PortalRequest::Outcome::Answered:
        break;
    }
    if (reply.code != 0) {
        // Choosing the sources asks nobody: a no there with a token is a no to the token.
        if (m_step == Step::SelectSources && RetryWithoutToken())
            return;
        // 1: the user cancelled the desktop's question; 2: the desktop said no.
        const bool refused = m_step == Step::Start && reply.code <= 2;
        Fail(refused ? Failure::Refused : Failure::Failed, QString::number(reply.code));
        return;
    }
    switch (m_step) {
    case Step::CreateSession:
        OnSessionCreated(reply.results);
        return;
    case Step::SelectSources:
        Request(Step::Start, QStringLiteral("Start"),
                {QVariant::fromValue(QDBusObjectPath(m_sessionPath)), m_parentWindow}, {});
        return;
    case Step::Start:
        OnStarted(reply.results);
        return;
    default:
        return;
    }
}

void ScreenCastPortal::OnSessionCreated(const QVariantMap& results) {
    // The answer names the session as a string (older portals) or an object path.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    QString path = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                        : handle.toString();
    if (path.isEmpty() || !QDBusObjectPath(path).path().startsWith(QLatin1Char('/'))) {
        Fail(Failure::Failed, QStringLiteral("no session handle"));
        return;
    }
    WatchSession(path);
    QVariantMap options;
    options.insert(QStringLiteral("types"), kMonitorSources);
    options.insert(QStringLiteral("multiple"), true);
    options.insert(QStringLiteral("cursor_mode"), kCursorHidden);
    options.insert(QStringLiteral("persist_mode"), kPersistUntilRevoked);
    if (!m_tokenSent.isEmpty())
        options.insert(QStringLiteral("restore_token"), m_tokenSent);
    Request(Step::SelectSources, QStringLiteral("SelectSources"),
            {QVariant::fromValue(QDBusObjectPath(m_sessionPath))}, options);
}

bool ScreenCastPortal::RetryWithoutToken() {
    if (m_tokenSent.isEmpty())
        return false;
    CloseSession();
    m_tokenSent.clear();
    m_result.tokenRefused = true;
    CreateSession();
    return true;
}

void ScreenCastPortal::OnStarted(const QVariantMap& results) {
    m_result.streams = ReadStreams(results.value(QStringLiteral("streams")));
    m_result.restoreToken = results.value(QStringLiteral("restore_token")).toString();
    m_result.tokenSpent = !m_tokenSent.isEmpty();
    if (m_result.streams.empty()) {
        Fail(Failure::NoStreams, {});
        return;
    }
    m_step = Step::OpenRemote;
    if (m_request)
        m_request.release()->deleteLater();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(PortalRequest::kService), QLatin1String(PortalRequest::kPath),
        QLatin1String(kInterface), QStringLiteral("OpenPipeWireRemote"));
    call << QVariant::fromValue(QDBusObjectPath(m_sessionPath)) << QVariantMap();
    const int limit = m_answerLimitMs > 0 ? m_answerLimitMs : PortalRequest::kDefaultAnswerLimitMs;
    m_remoteCall = std::make_unique<QDBusPendingCallWatcher>(m_bus.asyncCall(call, limit));
    connect(m_remoteCall.get(), &QDBusPendingCallWatcher::finished, this,
            &ScreenCastPortal::OnRemote);
}

void ScreenCastPortal::OnRemote(QDBusPendingCallWatcher* call) {
    if (m_step != Step::OpenRemote || call != m_remoteCall.get())
        return;
    m_remoteCall.release()->deleteLater();
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
    if (reply.isError()) {
        const QDBusError error = reply.error();
        Fail(error.type() == QDBusError::NoReply ? Failure::NoAnswer : Failure::Failed,
             error.name() + QLatin1String(": ") + error.message());
        return;
    }
    if (!reply.value().isValid()) {
        Fail(Failure::Failed, QStringLiteral("no PipeWire remote"));
        return;
    }
    m_result.remote = reply.value();
    m_step = Step::Open;
    Finish();
}

QDBusUnixFileDescriptor ScreenCastPortal::OpenRemote(QString* why) {
    if (!IsOpen()) {
        if (why)
            *why = QCoreApplication::translate("ScreenCastPortal", "画面の共有が開いていません。");
        return {};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(PortalRequest::kService), QLatin1String(PortalRequest::kPath),
        QLatin1String(kInterface), QStringLiteral("OpenPipeWireRemote"));
    call << QVariant::fromValue(QDBusObjectPath(m_sessionPath)) << QVariantMap();
    const QDBusReply<QDBusUnixFileDescriptor> reply = m_bus.call(call, QDBus::Block, 5000);
    if (!reply.isValid() || !reply.value().isValid()) {
        if (why)
            *why = QCoreApplication::translate(
                       "ScreenCastPortal",
                       "デスクトップのポータルが画面の共有を始められませんでした。\n(%1)")
                       .arg(reply.error().name() + QLatin1String(": ") + reply.error().message());
        return {};
    }
    return reply.value();
}

void ScreenCastPortal::Cancel() {
    if (m_step == Step::Idle)
        return;
    if (m_step == Step::Open) {
        Close();
        return;
    }
    Fail(Failure::Cancelled, {});
}

void ScreenCastPortal::Close() {
    if (m_request) {
        m_request->disconnect(this);
        m_request->Cancel();
        m_request.release()->deleteLater();
    }
    m_remoteCall.reset();
    CloseSession();
    m_step = Step::Idle;
}

void ScreenCastPortal::Fail(Failure failure, const QString& detail) {
    if (m_request) {
        m_request->disconnect(this);
        m_request->Cancel();
        m_request.release()->deleteLater();
    }
    if (m_remoteCall)
        m_remoteCall.release()->deleteLater();
    CloseSession();
    m_step = Step::Idle;
    m_result.failure = failure;
    m_result.detail = detail;
    m_result.streams.clear();
    m_result.remote = QDBusUnixFileDescriptor();
    Finish();
}

void ScreenCastPortal::Finish() {
    m_result.elapsedMs = QDateTime::currentMSecsSinceEpoch() - m_startedMs;
    const Result result = m_result;
    emit Started(result);
}

void ScreenCastPortal::CloseSession() {
    Unwatch();
    if (!m_sessionPath.isEmpty() && m_bus.isConnected())
        m_bus.call(QDBusMessage::createMethodCall(QLatin1String(PortalRequest::kService),
                                                  m_sessionPath, QLatin1String(kSessionInterface),
                                                  QStringLiteral("Close")),
                   QDBus::NoBlock);
    m_sessionPath.clear();
}

void ScreenCastPortal::WatchSession(const QString& path) {
    Unwatch();
    m_sessionPath = path;
    m_watching = m_bus.connect(QLatin1String(PortalRequest::kService), path,
                               QLatin1String(kSessionInterface), QStringLiteral("Closed"), this,
                               SLOT(OnSessionClosed(QDBusMessage)));
}

void ScreenCastPortal::Unwatch() {
    if (m_watching)
        m_bus.disconnect(QLatin1String(PortalRequest::kService), m_sessionPath,
                         QLatin1String(kSessionInterface), QStringLiteral("Closed"), this,
                         SLOT(OnSessionClosed(QDBusMessage)));
    m_watching = false;
}

void ScreenCastPortal::OnSessionClosed(const QDBusMessage& message) {
    if (message.path() != m_sessionPath)
        return;
    // The desktop closed it: nothing to close on our side.
    Unwatch();
    m_sessionPath.clear();
    if (IsOpen()) {
        m_step = Step::Idle;
        emit Closed();
    } else if (IsStarting()) {
        Fail(Failure::Failed, QStringLiteral("session closed"));
    }
}

QString ScreenCastPortal::FailureMessage(const Result& result) {
    switch (result.failure) {
    case Failure::None:
    case Failure::Cancelled:
        return {};
    case Failure::NoPortal:
        return QCoreApplication::translate(
            "ScreenCastPortal", "デスクトップのポータルに画面の共有 (ScreenCast) がありません。");
    case Failure::Refused:
        if (result.detail == QLatin1String("1"))
            return QCoreApplication::translate(
                "ScreenCastPortal",
                "画面の共有は取り消されました。共有するモニターを選ぶ問いが閉じられました。");
        return QCoreApplication::translate("ScreenCastPortal",
                                           "デスクトップが画面の共有を許可しませんでした。");
    case Failure::PortalStopped:
        return QCoreApplication::translate(
            "ScreenCastPortal", "画面の共有を始める途中でデスクトップのポータルが終了しました。");
    case Failure::NoAnswer:
        return QCoreApplication::translate(
            "ScreenCastPortal",
            "画面の共有について、デスクトップのポータルから答えがありませんでした。");
    case Failure::NoStreams:
        return QCoreApplication::translate(
            "ScreenCastPortal", "画面の共有が始まりましたが、共有されたモニターがありません。");
    case Failure::Failed:
        return QCoreApplication::translate(
                   "ScreenCastPortal",
                   "デスクトップのポータルが画面の共有を始められませんでした。\n(%1)")
            .arg(result.detail);
    }
    return {};
}
