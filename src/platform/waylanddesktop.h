#pragma once

#include "platform/desktop.h"
#include "platform/sessiontype.h"

#include <QDBusConnection>

#include <memory>
#include <vector>

class ScreenCastPortal;
class ScreenCastStream;
class WlrScreenCopy;
class X11Desktop;

// The desktop layer of a Wayland session. Our own windows live on XWayland,
// whose coordinates are the compositor's layout coordinates; other programs'
// windows are out of reach (a Wayland compositor tells a program neither
// which window is active nor where windows are, and lets it move or resize
// none), so the target is a region of the screen. The screen is copied by
// the compositor itself where it offers the wlroots screen copy (sway and
// other wlroots compositors: just the region, at once); else from the
// desktop portal's screen-cast stream, where the portal offers one and the
// user agreed to share the screen (asked once, the choice kept with a restore
// token in the user's settings; the latest picture of the stream is at hand
// when a copy is wanted); else through the desktop portal's Screenshot (the
// whole layout as a picture, which the desktop may first ask the user to
// allow). Where sway's IPC is at hand it tells the rectangles of the windows
// shown.
class WaylandDesktop : public Desktop {
public:
    struct Options {
        // Copy through the portal even where the compositor offers its own copy.
        bool portalOnly = false;
        // The bus the portal is reached on.
        QDBusConnection bus = QDBusConnection::sessionBus();
        // How long a portal copy waits for the desktop's answer.
        int answerLimitMs = 0; // 0: the portal client's own limit
        // The X display of XWayland, for the layout's rectangle; DISPLAY when null.
        const char* x11Display = nullptr;
        // Read the screen from the portal's screen-cast stream where the
        // compositor has no copy of its own and the portal offers one.
        bool screenCast = true;
    };
    // The ways a copy of the screen can go, fastest first.
    enum class CopyWay { Compositor, ScreenCast, Screenshot };
    // Where the restore token of the screen-cast session is kept.
    static constexpr const char* kRestoreTokenKey = "ScreenCast/RestoreToken";

    // nullptr when neither XWayland nor the compositor can tell the layout.
    static std::unique_ptr<WaylandDesktop> Open(const SessionType& session, Options options);
    static std::unique_ptr<WaylandDesktop> Open(const SessionType& session) {
        return Open(session, Options());
    }
    ~WaylandDesktop() override;

    bool IsAvailable() const override { return true; }
    QString Missing(Ability ability) const override;
    WId ForegroundWindow(const std::vector<WId>&) override { return 0; }
    WId WindowAt(QPoint, const std::vector<WId>&) override { return 0; }
    std::optional<QRect> WindowRectAt(QPoint point, const std::vector<WId>& ours) override;
    std::optional<QRect> WindowRect(WId) override { return std::nullopt; }
    bool IsMinimized(WId) override { return false; }
    QString WindowTitle(WId) override { return {}; }
    bool Exists(WId) override { return false; }
    std::optional<QRect> ResizeWindow(WId, QSize) override { return std::nullopt; }
    Activation ActivateWindow(WId) override { return Activation::Refused; }
    QRect ScreenRect() override;
    QString PrepareScreenCopy() override;
    bool CopyScreen(QPoint topLeft, CImage& image, QString* why = nullptr) override;

    // Which way the screen is copied.
    bool CopiesThroughCompositor() const { return bool(m_wlr); }
    // The way the next copy goes (the stream once it runs), and why a way
    // is not taken, in the program's language (empty for the way taken).
    CopyWay Way() const;
    QString WhyNot(CopyWay way) const;

private:
    struct CastStream;

    WaylandDesktop();
    // One portal copy of the whole layout, waited for; a null picture and why on failure.
    QImage PortalPicture(QString& why);
    // Starts the screen-cast session and its streams once, waiting for the
    // desktop's answer.
    void StartScreenCast();
    bool StreamRunning() const;
    // Gives the stream up, telling the user why the copy goes another way now.
    void DropStream(const QString& why);
    bool CopyFromStream(QPoint topLeft, CImage& image, QString& why);

    Options m_options;
    SessionType m_session;
    std::unique_ptr<X11Desktop> m_x11;
    std::unique_ptr<WlrScreenCopy> m_wlr;
    bool m_portalAnswered = false; // a portal copy has succeeded: the desktop allows them
    QString m_wlrWhy;

    std::unique_ptr<ScreenCastPortal> m_cast;
    std::vector<CastStream> m_streams;
    bool m_castTried = false;
    bool m_castClosed = false;
    QString m_castWhy;
};
