#pragma once

#include "platform/xcbreply.h"

#include <xcb/xcb.h>

// Small helpers for the few direct X11 requests about our own windows, over
// the connection Qt opened.

// The program's X connection, or nullptr where the display is not X11.
xcb_connection_t* OwnXcbConnection();
// The atom of that name, or XCB_ATOM_NONE.
xcb_atom_t OwnXcbAtom(xcb_connection_t* c, const char* name);
// The root window of the first screen, or XCB_WINDOW_NONE.
xcb_window_t OwnXcbRoot(xcb_connection_t* c);
