#include "platform/sessiontype.h"

#include <QCoreApplication>

SessionType DetectSession(const QProcessEnvironment& env) {
    SessionType s;
    s.wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                env.value(QStringLiteral("XDG_SESSION_TYPE"))
                        .compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    s.x11Display = !env.value(QStringLiteral("DISPLAY")).isEmpty();
    s.swaySocket = env.value(QStringLiteral("SWAYSOCK"));
    s.desktop = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    return s;
}

const SessionType& CurrentSession() {
    static const SessionType session = DetectSession();
    return session;
}

QString QtPlatformFor(const SessionType& session, const QString& requested) {
    const bool asksWayland = requested.isEmpty() || requested.startsWith(QLatin1String("wayland"));
    if (session.HasXWayland() && asksWayland)
        return QStringLiteral("xcb");
    return requested;
}

QString SessionProblem(const SessionType& session) {
    if (session.wayland && !session.x11Display)
        return QCoreApplication::translate(
            "Session",
            "この Wayland セッションには XWayland がありません (DISPLAY が設定されていません)。"
            "Nemor Pictra のウィンドウは XWayland の上で動きます。デスクトップの設定で "
            "XWayland を有効にしてから、もう一度起動してください。");
    return {};
}
