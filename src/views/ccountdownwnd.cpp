#include "views/ccountdownwnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

CCountdownWnd::CCountdownWnd(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("countdown"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAlignment(Qt::AlignCenter);
    setMargin(6);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(40, 40, 40));
    colors.setColor(QPalette::WindowText, Qt::white);
    setPalette(colors);
    QFont big = font();
    big.setPointSize(14);
    big.setBold(true);
    setFont(big);
}

void CCountdownWnd::ShowSeconds(int seconds, const QRect& anchor) {
    if (seconds <= 0) {
        hide();
        return;
    }
    setText(QCoreApplication::translate("CCountdownWnd", "%1 秒後にキャプチャします").arg(seconds));
    adjustSize();
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->geometry() : QRect(anchor.topLeft(), size());
    QPoint at(anchor.left(), anchor.top() - height() - 4);
    if (at.y() < room.top())
        at.setY(anchor.bottom() + 5);
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width() + 1)));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height() + 1)));
    move(at);
    show();
    raise();
}
