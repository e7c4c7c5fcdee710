#pragma once

#include "platform/desktop.h"

#include <cstdint>
#include <memory>

struct xcb_connection_t;

struct X11DesktopOptions {
    // Copies the screen through shared memory where the server offers it.
    bool sharedMemory = true;
};

// The desktop layer over X11: window-manager hints (EWMH, ICCCM) for the
// foreground window, frames and states, and the root window's pixels for the
// screen copy. It keeps a connection of its own to the display.
class X11Desktop : public Desktop {
public:
    using Options = X11DesktopOptions;
    // Connects to the display named by DISPLAY (or displayName); nullptr when
    // that fails.
    static std::unique_ptr<X11Desktop> Open(const char* displayName = nullptr,
                                            Options options = {});
    ~X11Desktop() override;

    bool IsAvailable() const override { return true; }
    QString Missing(Ability ability) const override;
    WId ForegroundWindow(const std::vector<WId>& ours) override;
    WId WindowAt(QPoint point, const std::vector<WId>& ours) override;
    std::optional<QRect> WindowRectAt(QPoint point, const std::vector<WId>& ours) override;
    std::optional<QRect> WindowRect(WId window) override;
    bool IsMinimized(WId window) override;
    QString WindowTitle(WId window) override;
    bool Exists(WId window) override;
    std::optional<QRect> ResizeWindow(WId window, QSize outerSize) override;
    Activation ActivateWindow(WId window) override;
    QRect ScreenRect() override;
    bool CopyScreen(QPoint topLeft, CImage& image, QString* why = nullptr) override;
    QString SetGlobalShortcut(QKeyCombination key, std::function<void()> pressed) override;
    std::unique_ptr<PressWatch> WatchPresses(PressHandler handler, QString* why) override;
    // Whether the screen copies go through shared memory (MIT-SHM).
    bool UsesSharedMemory() const;

    // How long ForegroundWindow waits for the window manager to activate
    // another window, how long ActivateWindow waits for it to activate the
    // window asked for, and how long ResizeWindow waits for the new frame.
    static constexpr int kActivationWaitMs = 400;
    static constexpr int kResizeWaitMs = 1000;

private:
    struct State;
    explicit X11Desktop(std::unique_ptr<State> state);
    struct Frame;
    std::optional<Frame> ReadFrame(WId window);
    // What tells of a window whether the user works in it, read for many
    // windows with one wait for the server.
    struct Standing;
    std::vector<Standing> ReadStanding(const std::vector<WId>& windows);
    bool IsOurs(WId window, const std::vector<WId>& ours);
    bool IsViewable(WId window);
    // Another program's normal window on view: the one to pick.
    bool IsPickable(WId window, const Standing& standing, const std::vector<WId>& ours) const;
    const char* DisplayName() const;
    std::vector<uint32_t> Values(WId window, uint32_t property, uint32_t type);
    // The bytes of an 8-bit property of any type, and that type.
    QByteArray Bytes(WId window, uint32_t property, uint32_t* type);
    bool Supports(int atomIndex);
    void SendToRoot(WId window, uint32_t type, const uint32_t (&data)[5]);
    // The window manager's client windows, topmost first.
    std::vector<WId> StackingTopFirst();
    // The window manager's active window, 0 for none.
    WId ActiveWindow();
    // Asks the window manager to activate the window, as a tool acting for
    // the user does; false when it does not take such requests.
    bool RequestActivation(WId window);

    std::unique_ptr<State> m;
};
