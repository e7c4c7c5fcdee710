#include "platform/taskbarhint.h"

#include "platform/x11connection.h"

#include <QWidget>

#include <algorithm>
#include <vector>

void KeepOutOfTaskbar(QWidget* window) {
    xcb_connection_t* c = OwnXcbConnection();
    if (!c || !window)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = OwnXcbAtom(c, "_NET_WM_STATE");
    if (state == XCB_ATOM_NONE)
        return;
    const xcb_atom_t wanted[] = {OwnXcbAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 OwnXcbAtom(c, "_NET_WM_STATE_SKIP_PAGER")};

    // Keep whatever states are already asked for and add ours.
    std::vector<xcb_atom_t> atoms;
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (xcb_atom_t a : wanted) {
        if (a != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), a) == atoms.end())
            atoms.push_back(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
    xcb_flush(c);
}
