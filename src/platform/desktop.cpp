#include "platform/desktop.h"

#include "platform/nulldesktop.h"
#include "platform/x11desktop.h"

#include <QGuiApplication>

#include <memory>

namespace {
std::unique_ptr<Desktop> ChooseDesktop() {
    if (qEnvironmentVariable("PICTRA_DESKTOP") == QLatin1String("null"))
        return std::make_unique<NullDesktop>();
    // Our own windows must live on the same X display as the others.
    if (qGuiApp && QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::make_unique<NullDesktop>();
    if (auto x11 = X11Desktop::Open())
        return x11;
    return std::make_unique<NullDesktop>();
}
} // namespace

Desktop& TheDesktop() {
    static const std::unique_ptr<Desktop> desktop = ChooseDesktop();
    return *desktop;
}
