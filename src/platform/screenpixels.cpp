#include "platform/screenpixels.h"

#include <QGuiApplication>
#include <QScreen>

QPoint ToScreenPixels(QPointF logical) {
    const QScreen* screen = QGuiApplication::screenAt(logical.toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return logical.toPoint();
    const QPointF origin = screen->geometry().topLeft();
    return (origin + (logical - origin) * screen->devicePixelRatio()).toPoint();
}
