#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Replies and errors of xcb, which the caller frees with free().
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// The reply to a request, or null when the server answered with an error (a
// window that has gone, for one).
template <class R, class Cookie>
XcbReply<R> XcbWait(xcb_connection_t* c, Cookie cookie,
                    R* (*fetch)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
    xcb_generic_error_t* error = nullptr;
    XcbReply<R> reply(fetch(c, cookie, &error));
    const XcbReply<xcb_generic_error_t> ownedError(error);
    if (error)
        return nullptr;
    return reply;
}
