#include "platform/waylanddesktop.h"

#include "platform/cimage.h"
#include "platform/layoutcopy.h"
#include "platform/portalscreenshot.h"
#include "platform/screencastportal.h"
#include "platform/screencaststream.h"
#include "platform/swayipc.h"
#include "platform/wlrscreencopy.h"
#include "platform/x11desktop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QSettings>

#include <algorithm>
#include <unistd.h>

namespace {
// How long a copy waits for the stream's first picture.
constexpr int kFirstFrameWaitMs = 5000;

QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"));
}
} // namespace

struct WaylandDesktop::CastStream {
    std::unique_ptr<ScreenCastStream> stream;
    // Where the monitor lies in the layout; empty when the portal did not say.
    QRect rect;
};

WaylandDesktop::WaylandDesktop() = default;
WaylandDesktop::~WaylandDesktop() {
    m_streams.clear();
    m_cast.reset();
}

std::unique_ptr<WaylandDesktop> WaylandDesktop::Open(const SessionType& session, Options options) {
    std::unique_ptr<WaylandDesktop> desktop(new WaylandDesktop);
    desktop->m_session = session;
    desktop->m_x11 = X11Desktop::Open(options.x11Display);
    if (!options.portalOnly)
        desktop->m_wlr = WlrScreenCopy::Open(&desktop->m_wlrWhy);
    else
        desktop->m_wlrWhy = QCoreApplication::translate(
            "WaylandDesktop", "ポータルだけで画面をコピーするように選ばれています。");
    desktop->m_options = std::move(options);
    if (!desktop->m_x11 && !desktop->m_wlr)
        return nullptr;
    return desktop;
}

QString WaylandDesktop::Missing(Ability ability) const {
    switch (ability) {
    case Ability::ReadWindows:
        return QCoreApplication::translate(
            "WaylandDesktop", "Wayland のデスクトップは、ほかのプログラムのウィンドウがどれで"
                              "どこにあるかを教えません。ターゲットは画面の範囲で選びます。");
    case Ability::LocateWindows:
        if (m_session.swaySocket.isEmpty())
            return QCoreApplication::translate("WaylandDesktop",
                                               "このデスクトップはウィンドウの位置を教えません。");
        return {};
    case Ability::ResizeWindows:
        return QCoreApplication::translate(
            "WaylandDesktop", "Wayland のデスクトップでは、ほかのプログラムのウィンドウの大きさを"
                              "変えられません。変わるのはキャプチャする範囲の大きさだけです。");
    case Ability::CopyScreen:
        return {};
    }
    return {};
}

std::optional<QRect> WaylandDesktop::WindowRectAt(QPoint point, const std::vector<WId>& ours) {
    if (m_session.swaySocket.isEmpty())
        return std::nullopt;
    const std::unique_ptr<SwayIpc> ipc = SwayIpc::Open(m_session.swaySocket);
    if (!ipc)
        return std::nullopt;
    auto windows = ipc->Windows();
    if (!windows)
        return std::nullopt;
    // Our own XWayland windows are left out by their ids as well as by our process.
    std::erase_if(*windows, [&](const SwayWindow& w) {
        return w.x11Window && std::find(ours.begin(), ours.end(), WId(w.x11Window)) != ours.end();
    });
    const std::optional<SwayWindow> hit = SwayWindowAt(*windows, point, getpid());
    if (!hit)
        return std::nullopt;
    return hit->rect;
}

QRect WaylandDesktop::ScreenRect() {
    // XWayland's root window spans the layout in the coordinates of our windows.
    if (m_x11)
        return m_x11->ScreenRect();
    return m_wlr ? m_wlr->Layout() : QRect();
}

QImage WaylandDesktop::PortalPicture(QString& why) {
    PortalScreenshot shot(m_options.bus);
    if (m_options.answerLimitMs > 0)
        shot.SetAnswerLimitMs(m_options.answerLimitMs);
    DesktopObserver* observer = Observer();
    if (observer && observer->DesktopQuestionParent())
        shot.SetParentWindow(
            PortalScreenshot::X11ParentWindow(quint32(observer->DesktopQuestionParent())));

    PortalScreenshot::Result result;
    QEventLoop loop;
    bool asked = false;
    QObject::connect(&shot, &PortalScreenshot::Finished, &loop,
                     [&](const PortalScreenshot::Result& r) {
                         result = r;
                         loop.quit();
                     });
    QObject::connect(&shot, &PortalScreenshot::Asking, &loop, [&] {
        asked = true;
        if (observer)
            observer->DesktopWaiting(PortalScreenshot::AskingMessage());
    });
    shot.Start();
    // Finished always comes from the event loop, so it cannot be missed here.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (asked && observer)
        observer->DesktopWaiting({});
    if (result.picture.isNull()) {
        why = PortalScreenshot::FailureMessage(result);
        return {};
    }
    m_portalAnswered = true;
    return result.picture;
}

void WaylandDesktop::StartScreenCast() {
    m_castTried = true;
    m_cast = std::make_unique<ScreenCastPortal>(m_options.bus);
    if (m_options.answerLimitMs > 0)
        m_cast->SetAnswerLimitMs(m_options.answerLimitMs);
    DesktopObserver* observer = Observer();
    if (observer && observer->DesktopQuestionParent())
        m_cast->SetParentWindow(
            PortalScreenshot::X11ParentWindow(quint32(observer->DesktopQuestionParent())));
    QSettings settings = UserSettings();
    m_cast->SetRestoreToken(settings.value(QLatin1String(kRestoreTokenKey)).toString());

    ScreenCastPortal::Result result;
    QEventLoop loop;
    bool asked = false;
    QObject::connect(m_cast.get(), &ScreenCastPortal::Started, &loop,
                     [&](const ScreenCastPortal::Result& r) {
                         result = r;
                         loop.quit();
                     });
    QObject::connect(m_cast.get(), &ScreenCastPortal::Asking, &loop, [&] {
        asked = true;
        if (observer)
            observer->DesktopWaiting(QCoreApplication::translate(
                "WaylandDesktop", "デスクトップが画面の共有を許可するかたずねています…"));
    });
    m_cast->Start();
    // Started always comes from the event loop, so it cannot be missed here.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (asked && observer)
        observer->DesktopWaiting({});

    // Each token restores the choice once: the new one replaces it.
    if (!result.restoreToken.isEmpty())
        settings.setValue(QLatin1String(kRestoreTokenKey), result.restoreToken);
    else if (result.tokenSpent || result.tokenRefused ||
             result.failure == ScreenCastPortal::Failure::Refused)
        settings.remove(QLatin1String(kRestoreTokenKey));

    using Failure = ScreenCastPortal::Failure;
    if (result.failure == Failure::NoPortal || result.failure == Failure::Cancelled) {
        // No stream to offer: the screenshot is this desktop's way, nothing to tell.
        m_castWhy = ScreenCastPortal::FailureMessage(result);
        m_cast.reset();
        return;
    }
    if (result.failure != Failure::None) {
        m_cast.reset();
        DropStream(ScreenCastPortal::FailureMessage(result));
        return;
    }
    for (const ScreenCastPortal::Stream& s : result.streams) {
        QString why;
        // The first stream goes over the remote of the start, each other over one of its own.
        const QDBusUnixFileDescriptor remote =
            m_streams.empty() ? result.remote : m_cast->OpenRemote(&why);
        auto stream = remote.isValid()
                          ? ScreenCastStream::Open(remote.fileDescriptor(), s.node, &why)
                          : nullptr;
        if (!stream) {
            DropStream(why);
            return;
        }
        m_streams.push_back({std::move(stream), s.rect});
    }
    QObject::connect(m_cast.get(), &ScreenCastPortal::Closed, m_cast.get(),
                     [this] { m_castClosed = true; });
    m_castWhy.clear();
}

bool WaylandDesktop::StreamRunning() const {
    if (m_streams.empty() || m_castClosed)
        return false;
    return std::none_of(m_streams.begin(), m_streams.end(),
                        [](const CastStream& s) { return s.stream->HasEnded(); });
}

void WaylandDesktop::DropStream(const QString& why) {
    m_streams.clear();
    if (m_cast)
        m_cast->Close();
    m_cast.reset();
    m_castWhy = why;
    if (DesktopObserver* observer = Observer())
        observer->DesktopNotice(
            QCoreApplication::translate(
                "WaylandDesktop",
                "画面の共有を使えないため、画面はスクリーンショットのポータルでコピーします。\n%1")
                .arg(why));
}

bool WaylandDesktop::CopyFromStream(QPoint topLeft, CImage& image, QString& why) {
    const QRect layout = ScreenRect();
    // One monitor: its own pixels, cut as a picture of the whole layout is,
    // straight from the stream's buffer.
    if (m_streams.size() == 1 || m_streams.front().rect.isEmpty()) {
        const QRect rect = m_streams.front().rect.isEmpty() ? layout : m_streams.front().rect;
        bool copied = false;
        if (!m_streams.front().stream->UseLatestFrame(
                kFirstFrameWaitMs,
                [&](const QImage& frame) {
                    copied = CopyLayoutArea({frame, rect}, topLeft, image);
                },
                &why))
            return false;
        return copied;
    }
    std::vector<QImage> frames;
    for (const CastStream& s : m_streams) {
        QImage frame = s.stream->LatestFrame(kFirstFrameWaitMs, &why);
        if (frame.isNull())
            return false;
        frames.push_back(std::move(frame));
    }
    // Several: joined into one picture of the layout, each monitor at its place.
    QRect whole;
    for (const CastStream& s : m_streams)
        whole |= s.rect;
    QImage joined(whole.size(), QImage::Format_RGB32);
    joined.fill(Qt::black);
    {
        QPainter painter(&joined);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (size_t i = 0; i < frames.size(); ++i)
            painter.drawImage(m_streams[i].rect.translated(-whole.topLeft()), frames[i]);
    }
    return CopyLayoutArea({joined, whole}, topLeft, image);
}

WaylandDesktop::CopyWay WaylandDesktop::Way() const {
    if (m_wlr)
        return CopyWay::Compositor;
    return StreamRunning() ? CopyWay::ScreenCast : CopyWay::Screenshot;
}

QString WaylandDesktop::WhyNot(CopyWay way) const {
    if (way == Way())
        return {};
    switch (way) {
    case CopyWay::Compositor:
        return m_wlrWhy;
    case CopyWay::ScreenCast:
        if (m_wlr)
            return QCoreApplication::translate("WaylandDesktop",
                                               "コンポジターが画面を直接コピーします。");
        if (!m_options.screenCast)
            return QCoreApplication::translate("WaylandDesktop",
                                               "画面の共有は使わないように選ばれています。");
        if (!m_castTried)
            return QCoreApplication::translate("WaylandDesktop",
                                               "画面の共有は最初のコピーのときに始めます。");
        if (m_castClosed)
            return QCoreApplication::translate("WaylandDesktop",
                                               "デスクトップが画面の共有を終えました。");
        return m_castWhy;
    case CopyWay::Screenshot:
        return QCoreApplication::translate("WaylandDesktop", "より速い方法で画面をコピーします。");
    }
    return {};
}

QString WaylandDesktop::PrepareScreenCopy() {
    if (m_wlr)
        return {};
    if (m_options.screenCast) {
        if (!m_castTried)
            StartScreenCast();
        if (StreamRunning())
            return {};
        if (!m_streams.empty())
            DropStream(m_castClosed ? WhyNot(CopyWay::ScreenCast)
                                    : m_streams.front().stream->Problem());
    }
    if (m_portalAnswered)
        return {};
    QString why;
    PortalPicture(why);
    return why;
}

bool WaylandDesktop::CopyScreen(QPoint topLeft, CImage& image, QString* why) {
    if (image.IsNull() || image.GetBPP() != 24) {
        if (why)
            *why = QCoreApplication::translate("WaylandDesktop", "画像を用意できませんでした。");
        return false;
    }
    if (m_wlr && m_wlr->CopyArea(topLeft, image))
        return true;
    if (!m_wlr && m_options.screenCast) {
        if (!m_castTried)
            StartScreenCast();
        if (StreamRunning()) {
            QString problem;
            if (CopyFromStream(topLeft, image, problem))
                return true;
            DropStream(problem);
        } else if (!m_streams.empty()) {
            DropStream(m_castClosed ? WhyNot(CopyWay::ScreenCast)
                                    : m_streams.front().stream->Problem());
        }
    }
    // Where the compositor's own copy or the stream fails, the portal still may not.
    QString problem;
    const QImage picture = PortalPicture(problem);
    if (!picture.isNull() && CopyLayoutArea({picture, ScreenRect()}, topLeft, image))
        return true;
    if (why)
        *why = problem.isEmpty()
                   ? QCoreApplication::translate("WaylandDesktop", "画面の配置がわかりません。")
                   : problem;
    return false;
}
