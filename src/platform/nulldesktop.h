#pragma once

#include "platform/desktop.h"

#include <QCoreApplication>

// The desktop layer where there is no desktop to reach: nothing is available,
// no window is found and nothing is copied.
class NullDesktop : public Desktop {
public:
    bool IsAvailable() const override { return false; }
    QString Missing(Ability) const override {
        return QCoreApplication::translate(
            "NullDesktop", "X11 のディスプレイにも Wayland のデスクトップにもつながっていません。");
    }
    WId ForegroundWindow(const std::vector<WId>&) override { return 0; }
    WId WindowAt(QPoint, const std::vector<WId>&) override { return 0; }
    std::optional<QRect> WindowRectAt(QPoint, const std::vector<WId>&) override {
        return std::nullopt;
    }
    std::optional<QRect> WindowRect(WId) override { return std::nullopt; }
    bool IsMinimized(WId) override { return false; }
    QString WindowTitle(WId) override { return {}; }
    bool Exists(WId) override { return false; }
    std::optional<QRect> ResizeWindow(WId, QSize) override { return std::nullopt; }
    Activation ActivateWindow(WId) override { return Activation::Refused; }
    QRect ScreenRect() override { return {}; }
    bool CopyScreen(QPoint, CImage&, QString* why = nullptr) override {
        if (why)
            *why = Missing(Ability::CopyScreen);
        return false;
    }
};
