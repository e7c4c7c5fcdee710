#include "platform/portalscreenshot.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace {
// A whole layout of several large monitors stays well within this.
constexpr int kPictureAllocationLimitMb = 1024;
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
    : QObject(parent), m_request(std::move(bus)) {
    qRegisterMetaType<PortalScreenshot::Result>();
    connect(&m_request, &PortalRequest::Asking, this, &PortalScreenshot::Asking);
    connect(&m_request, &PortalRequest::Finished, this, &PortalScreenshot::OnFinished);
}

PortalScreenshot::~PortalScreenshot() = default;

bool PortalScreenshot::Start() {
    QVariantMap options;
    options.insert(QStringLiteral("interactive"), false);
    return m_request.Start(QLatin1String(kInterface), QStringLiteral("Screenshot"),
                           {m_parentWindow}, options);
}

void PortalScreenshot::OnFinished(const PortalRequest::Reply& reply) {
    Result result;
    result.detail = reply.detail;
    result.elapsedMs = reply.elapsedMs;
    switch (reply.outcome) {
    case PortalRequest::Outcome::NoPortal:
        result.failure = Failure::NoPortal;
        break;
    case PortalRequest::Outcome::PortalStopped:
        result.failure = Failure::PortalStopped;
        break;
    case PortalRequest::Outcome::Failed:
        result.failure = Failure::Failed;
        break;
    case PortalRequest::Outcome::NoAnswer:
        result.failure = Failure::NoAnswer;
        break;
    case PortalRequest::Outcome::Cancelled:
        result.failure = Failure::Cancelled;
        break;
    case PortalRequest::Outcome::Answered:
        if (reply.code != 0) {
            // 1: the user cancelled the desktop's question; 2: refused
            // otherwise (a stored "no", a portal that will not save). Both
            // are a no.
            result.failure = reply.code <= 2 ? Failure::Refused : Failure::Failed;
            result.detail = QString::number(reply.code);
            break;
        }
        // The file is taken at once: some portals reuse one name for the next copy.
        result.picture =
            TakePortalPicture(reply.results.value(QStringLiteral("uri")).toString(), result.detail);
        if (result.picture.isNull())
            result.failure = Failure::Unreadable;
        else
            result.detail.clear();
        break;
    }
    emit Finished(result);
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
