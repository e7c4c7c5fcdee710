#pragma once

#include <QWindow>

// The capture target as a window object: another program's top-level window,
// named by its X window id. It holds no state of the window itself; every
// question about it goes to the desktop layer, since the window may have
// changed or gone since it was picked.
class CTargetWnd {
public:
    // The object for an id, the same one each time; nullptr for 0. The objects
    // live as long as the program, like the ids they stand for.
    static CTargetWnd* FromHandle(WId handle);

    WId GetSafeHwnd() const { return m_hWnd; }

private:
    explicit CTargetWnd(WId handle) : m_hWnd(handle) {}
    WId m_hWnd;
};
