#pragma once

#include <QProcessEnvironment>
#include <QString>

// What kind of desktop session the program was started in, read from the
// environment alone (no display is opened).
struct SessionType {
    // A Wayland session: WAYLAND_DISPLAY is set, or XDG_SESSION_TYPE says so.
    bool wayland = false;
    // DISPLAY is set: an X11 session, or XWayland inside a Wayland session.
    bool x11Display = false;
    // SWAYSOCK names the IPC socket of sway (or a compositor speaking its IPC),
    // which tells window rectangles.
    QString swaySocket;
    // XDG_CURRENT_DESKTOP, e.g. "GNOME", "KDE", "sway:GNOME".
    QString desktop;

    bool HasXWayland() const { return wayland && x11Display; }
};

SessionType
DetectSession(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// The session the program runs in, read once.
const SessionType& CurrentSession();

// The Qt platform plugin to start on, given the session and the user's
// QT_QPA_PLATFORM: in a Wayland session with XWayland our windows stay X11
// windows ("xcb"), where the balloon can place itself and stay on top, even
// when QT_QPA_PLATFORM asks for Wayland; any other choice of the user (such as
// "offscreen") is kept. Empty leaves Qt's own choice.
QString QtPlatformFor(const SessionType& session, const QString& requested);

// Why the program cannot run its windows in this session, in the program's
// language: a Wayland session without XWayland. Empty when it can.
QString SessionProblem(const SessionType& session);
