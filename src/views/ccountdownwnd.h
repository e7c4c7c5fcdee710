#pragma once

#include <QLabel>

// The seconds left before a delayed capture copies the screen, in a small
// window of its own beside the balloon. It never takes the focus, so a menu
// that the user opens meanwhile stays open; it is hidden before the copy.
class CCountdownWnd : public QLabel {
    Q_OBJECT
public:
    explicit CCountdownWnd(QWidget* parent = nullptr);

    // Shows seconds next to anchor (a screen rectangle in logical pixels:
    // above it where there is room, else below it); 0 hides the window.
    void ShowSeconds(int seconds, const QRect& anchor);
};
