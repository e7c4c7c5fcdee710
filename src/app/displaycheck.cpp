#include "app/displaycheck.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

bool DisplayAvailable(QString& why) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true; // offscreen and other platforms need no X server
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        why = QStringLiteral("no X display: DISPLAY is not set. Nemor Pictra needs an X11 "
                             "desktop (or XWayland).");
        return false;
    }
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c)
        xcb_disconnect(c);
    if (!ok)
        why = QStringLiteral("cannot connect to the X display \"%1\".")
                  .arg(QString::fromLocal8Bit(display));
    return ok;
}
