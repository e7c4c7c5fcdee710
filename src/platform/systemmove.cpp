#include "platform/systemmove.h"

#include "platform/screenpixels.h"
#include "platform/x11connection.h"

#include <QWidget>

namespace {
bool supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted) {
    const xcb_atom_t netSupported = OwnXcbAtom(c, "_NET_SUPPORTED");
    if (netSupported == XCB_ATOM_NONE)
        return false;
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, netSupported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == wanted)
            return true;
    }
    return false;
}

bool leftButtonDown(xcb_connection_t* c, xcb_window_t root) {
    const XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
    return reply && (reply->mask & XCB_BUTTON_MASK_1);
}
} // namespace

bool StartWindowManagerMove(QWidget* window, QPointF anchor) {
    xcb_connection_t* c = OwnXcbConnection();
    if (!c || !window)
        return false;
    const xcb_window_t root = OwnXcbRoot(c);
    const xcb_atom_t moveResize = OwnXcbAtom(c, "_NET_WM_MOVERESIZE");
    if (root == XCB_WINDOW_NONE || moveResize == XCB_ATOM_NONE || !supported(c, root, moveResize) ||
        !leftButtonDown(c, root))
        return false;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = moveResize;
    // The window manager counts screen pixels, not Qt's logical ones.
    const QPoint onScreen = ToScreenPixels(anchor);
    message.data.data32[0] = uint32_t(onScreen.x());
    message.data.data32[1] = uint32_t(onScreen.y());
    message.data.data32[2] = 8; // _NET_WM_MOVERESIZE_MOVE
    message.data.data32[3] = XCB_BUTTON_INDEX_1;
    message.data.data32[4] = 1; // a normal application
    // The window manager takes the pointer over: our grab from the press ends.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}
