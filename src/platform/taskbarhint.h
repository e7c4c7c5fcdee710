#pragma once

class QWidget;

// Asks the window manager to keep a top-level window out of the taskbar and
// the pager. Call it just before the window is shown (its show event); it does
// nothing where the display is not X11.
void KeepOutOfTaskbar(QWidget* window);
