#pragma once

#include "platform/desktop.h"

// The desktop layer where there is no X11 display: nothing is available, no
// window is found and nothing is copied.
class NullDesktop : public Desktop {
public:
    bool IsAvailable() const override { return false; }
    WId ForegroundWindow(const std::vector<WId>&) override { return 0; }
    std::optional<QRect> WindowRect(WId) override { return std::nullopt; }
    bool IsMinimized(WId) override { return false; }
    QString WindowTitle(WId) override { return {}; }
    bool Exists(WId) override { return false; }
    std::optional<QRect> ResizeWindow(WId, QSize) override { return std::nullopt; }
    Activation ActivateWindow(WId) override { return Activation::Refused; }
    QRect ScreenRect() override { return {}; }
    bool CopyScreen(QPoint, CImage&) override { return false; }
};
