#include "platform/desktop.h"

#include "platform/nulldesktop.h"
#include "platform/sessiontype.h"
#include "platform/waylanddesktop.h"
#include "platform/wlrscreencopy.h"
#include "platform/x11desktop.h"

#include <QGuiApplication>

#include <memory>

namespace {
std::unique_ptr<Desktop> Wayland(const SessionType& session, bool portalOnly) {
    WaylandDesktop::Options options;
    options.portalOnly = portalOnly;
    // PICTRA_SCREENCAST=0 keeps to screenshots: no screen-sharing session
    // (and no sharing indicator of the desktop) for the whole run.
    options.screenCast = qEnvironmentVariable("PICTRA_SCREENCAST") != QLatin1String("0");
    if (auto wayland = WaylandDesktop::Open(session, std::move(options)))
        return wayland;
    return std::make_unique<NullDesktop>();
}

std::unique_ptr<Desktop> X11() {
    if (auto x11 = X11Desktop::Open())
        return x11;
    return std::make_unique<NullDesktop>();
}

std::unique_ptr<Desktop> ChooseDesktop() {
    const QString forced = qEnvironmentVariable("PICTRA_DESKTOP");
    const SessionType& session = CurrentSession();
    if (forced == QLatin1String("null"))
        return std::make_unique<NullDesktop>();
    if (forced == QLatin1String("x11"))
        return X11();
    if (forced == QLatin1String("wayland") || forced == QLatin1String("portal"))
        return Wayland(session, forced == QLatin1String("portal"));
    // Our own windows must live on the same X display as the others, or on
    // XWayland in a Wayland session.
    if (qGuiApp && QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::make_unique<NullDesktop>();
    // A session that calls itself Wayland but whose compositor does not
    // answer (a display variable left over) is served as X11.
    if (session.wayland && WaylandDisplayReachable())
        return Wayland(session, false);
    return X11();
}
} // namespace

Desktop& TheDesktop() {
    static const std::unique_ptr<Desktop> desktop = ChooseDesktop();
    return *desktop;
}
