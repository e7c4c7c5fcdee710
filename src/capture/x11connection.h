#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Small helpers for the balloon's few direct X11 requests.

struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// The program's X connection, or nullptr where the display is not X11.
xcb_connection_t* BalloonXcbConnection();
// The atom of that name, or XCB_ATOM_NONE.
xcb_atom_t BalloonXcbAtom(xcb_connection_t* c, const char* name);
// The root window of the first screen, or XCB_WINDOW_NONE.
xcb_window_t BalloonXcbRoot(xcb_connection_t* c);
