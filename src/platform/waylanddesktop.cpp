#include "platform/waylanddesktop.h"

#include "platform/cimage.h"
#include "platform/layoutcopy.h"
#include "platform/portalscreenshot.h"
#include "platform/swayipc.h"
#include "platform/wlrscreencopy.h"
#include "platform/x11desktop.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <unistd.h>

WaylandDesktop::~WaylandDesktop() = default;

std::unique_ptr<WaylandDesktop> WaylandDesktop::Open(const SessionType& session, Options options) {
    std::unique_ptr<WaylandDesktop> desktop(new WaylandDesktop);
    desktop->m_session = session;
    desktop->m_x11 = X11Desktop::Open(options.x11Display);
    if (!options.portalOnly)
        desktop->m_wlr = WlrScreenCopy::Open();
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

QString WaylandDesktop::PrepareScreenCopy() {
    if (m_wlr || m_portalAnswered)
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
    // Where the compositor's own copy fails, the portal still may not.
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
