#include "platform/portalscreenshot.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QUrl>

#include <climits>

namespace {
// A whole layout of several large monitors stays well within this.
constexpr int kPictureAllocationLimitMb = 1024;

// The part of a request path that names the caller: ":1.42" gives "1_42".
QString SenderPart(const QString& uniqueName) {
    QString part = uniqueName;
    if (part.startsWith(QLatin1Char(':')))
        part.remove(0, 1);
    part.replace(QLatin1Char('.'), QLatin1Char('_'));
    return part;
}

QString NewToken() {
    static quint32 counter = 0;
    return QStringLiteral("pictra_%1_%2")
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate() & 0xffffff);
}

// Errors of the call itself that mean no usable portal is there.
bool MeansNoPortal(const QString& error) {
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
} // namespace

QImage TakePortalPicture(const QString& uri, QString& why) {
    const QUrl url(uri);
    if (!url.isLocalFile()) {
        why = uri.isEmpty() ? QStringLiteral("(no file)") : uri;
        return {};
    }
    const QString path = url.toLocalFile();
    why = path;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return {};
    QImageReader reader(path);
    reader.setAllocationLimit(kPictureAllocationLimitMb);
    QImage picture = reader.read();
    QFile::remove(path);
    return picture;
}

PortalScreenshot::PortalScreenshot(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    qRegisterMetaType<PortalScreenshot::Result>();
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
        Finish({{}, Failure::NoAnswer, {}});
        CloseRequest(path);
    });
}

PortalScreenshot::~PortalScreenshot() {
    Unsubscribe();
}

bool PortalScreenshot::Start() {
    if (m_running)
        return false;
    m_running = true;
    m_startedMs = QDateTime::currentMSecsSinceEpoch();
    if (!m_bus.isConnected()) {
        FinishLater(Failure::NoPortal, QStringLiteral("no session bus"));
        return true;
    }

    // The portal leaving the bus means no answer will come.
    m_watcher = std::make_unique<QDBusServiceWatcher>(QLatin1String(kService), m_bus,
                                                      QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        if (m_running)
            Finish({{}, Failure::PortalStopped, QLatin1String(kService)});
    });

    const QString token = NewToken();
    Subscribe(QStringLiteral("%1/request/%2/%3")
                  .arg(QLatin1String(kPath), SenderPart(m_bus.baseService()), token));

    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                       QLatin1String(kInterface), QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), false);
    call << m_parentWindow << options;
    // Some portals answer the call itself only after the user has been asked,
    // so the call has no time limit of its own: the bus reports a missing or
    // failing service, and the watcher a portal that goes away.
    m_call = std::make_unique<QDBusPendingCallWatcher>(m_bus.asyncCall(call, INT_MAX));
    connect(m_call.get(), &QDBusPendingCallWatcher::finished, this, &PortalScreenshot::OnReply);
    m_asking.start();
    m_answerLimit.start();
    return true;
}

void PortalScreenshot::Cancel() {
    if (!m_running)
        return;
    const QString path = m_requestPath;
    Finish({{}, Failure::Cancelled, {}});
    CloseRequest(path);
}

void PortalScreenshot::CloseRequest(const QString& path) {
    if (path.isEmpty() || !m_bus.isConnected())
        return;
    m_bus.call(QDBusMessage::createMethodCall(QLatin1String(kService), path,
                                              QLatin1String(kRequestInterface),
                                              QStringLiteral("Close")),
               QDBus::NoBlock);
}

void PortalScreenshot::OnReply(QDBusPendingCallWatcher* call) {
    if (!m_running || call != m_call.get())
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        const QDBusError error = reply.error();
        const QString detail = error.name() + QLatin1String(": ") + error.message();
        // The call has no time limit: no reply means the portal went away.
        const Failure failure = error.type() == QDBusError::NoReply ? Failure::PortalStopped
                                : MeansNoPortal(error.name())       ? Failure::NoPortal
                                                                    : Failure::Failed;
        Finish({{}, failure, detail});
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

void PortalScreenshot::OnResponse(const QDBusMessage& message) {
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
        Finish({{}, Failure::Failed, QStringLiteral("malformed answer")});
        return;
    }
    const uint code = args.at(0).toUInt();
    if (code != 0) {
        // 1: the user cancelled the desktop's question; 2: refused otherwise
        // (a stored "no", a portal that will not save). Both are a no.
        const Failure failure = code <= 2 ? Failure::Refused : Failure::Failed;
        Finish({{}, failure, QString::number(code)});
        return;
    }
    QVariantMap results;
    if (args.size() > 1)
        results = qdbus_cast<QVariantMap>(args.at(1));
    // The file is taken at once: some portals reuse one name for the next copy.
    QString why;
    QImage picture = TakePortalPicture(results.value(QStringLiteral("uri")).toString(), why);
    if (picture.isNull()) {
        Finish({{}, Failure::Unreadable, why});
        return;
    }
    Finish({std::move(picture), Failure::None, {}});
}

// The portal's answers are sent to this connection alone; every path is
// listened to, since older portals answer on a path of their own.
void PortalScreenshot::Subscribe(const QString& path) {
    m_requestPath = path;
    m_early.clear();
    m_subscribed =
        m_bus.connect(QLatin1String(kService), QString(), QLatin1String(kRequestInterface),
                      QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
}

void PortalScreenshot::Unsubscribe() {
    if (m_subscribed)
        m_bus.disconnect(QLatin1String(kService), QString(), QLatin1String(kRequestInterface),
                         QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
    m_subscribed = false;
    m_requestPath.clear();
    m_early.clear();
}

void PortalScreenshot::Finish(Result result) {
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
    result.elapsedMs = QDateTime::currentMSecsSinceEpoch() - m_startedMs;
    emit Finished(result);
}

void PortalScreenshot::FinishLater(Failure failure, const QString& detail) {
    QTimer::singleShot(0, this, [this, failure, detail] { Finish({{}, failure, detail}); });
}

QString PortalScreenshot::FailureMessage(const Result& result) {
    switch (result.failure) {
    case Failure::None:
    case Failure::Cancelled:
        return {};
    case Failure::NoPortal:
        return QCoreApplication::translate(
                   "PortalScreenshot",
                   "画面をコピーできません。デスクトップのポータル (xdg-desktop-portal) "
                   "が見つからないか、画面のコピーに対応していません。xdg-desktop-portal "
                   "と、デスクトップに合ったバックエンド (GNOME: xdg-desktop-portal-gnome、"
                   "KDE: xdg-desktop-portal-kde、sway などの wlroots: "
                   "xdg-desktop-portal-wlr) をインストールしてください。\n(%1)")
            .arg(result.detail);
    case Failure::Refused:
        // 1: the desktop's question was cancelled, or the portal could not
        // save the picture (KDE's, when the pictures folder is missing).
        if (result.detail == QLatin1String("1"))
            return QCoreApplication::translate(
                "PortalScreenshot",
                "画面のコピーは取り消されました。デスクトップの問いを閉じたか「キャンセル」を"
                "選んだ場合は、もう一度キャプチャして許可してください。\n"
                "KDE では、ピクチャのフォルダー (xdg-user-dir PICTURES、ふつうは ~/Pictures) "
                "がないときにもこうなります。そのフォルダーを作ってから、もう一度キャプチャして"
                "ください。");
        return QCoreApplication::translate(
            "PortalScreenshot",
            "デスクトップが画面のコピーを許可しませんでした。\n"
            "許可するには、デスクトップの設定 (プライバシー → スクリーンショット) で "
            "許可してから、もう一度キャプチャしてください。\n"
            "一度「拒否」と答えた場合、その答えは保存されています。次のコマンドで消すと、"
            "次のキャプチャでもう一度たずねられます:\n"
            "gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore "
            "--object-path /org/freedesktop/impl/portal/PermissionStore --method "
            "org.freedesktop.impl.portal.PermissionStore.DeletePermission screenshot "
            "screenshot ''");
    case Failure::PortalStopped:
        return QCoreApplication::translate(
            "PortalScreenshot", "画面のコピーの途中でデスクトップのポータルが終了しました。"
                                "もう一度キャプチャしてください。");
    case Failure::NoAnswer:
        return QCoreApplication::translate(
            "PortalScreenshot",
            "デスクトップのポータルから答えがありませんでした。画面のコピーを許可するか"
            "たずねられた場合は、その問いに答えてから、もう一度キャプチャしてください。");
    case Failure::Unreadable:
        return QCoreApplication::translate(
                   "PortalScreenshot", "デスクトップのポータルが返した画像を読み込めません。\n%1")
            .arg(result.detail);
    case Failure::Failed:
        return QCoreApplication::translate(
                   "PortalScreenshot", "デスクトップのポータルが画面のコピーに失敗しました。\n(%1)")
            .arg(result.detail);
    }
    return {};
}

QString PortalScreenshot::AskingMessage() {
    return QCoreApplication::translate("PortalScreenshot",
                                       "デスクトップが画面のコピーを許可するかたずねています…");
}
