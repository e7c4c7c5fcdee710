#include "platform/keyindicators.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

KeyIndicators ReadKeyIndicators() {
    KeyIndicators state;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return state;
    const std::unique_ptr<xcb_get_keyboard_control_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr), &std::free);
    if (!reply)
        return state;
    // The core protocol numbers the lights from 1: Caps Lock, Num Lock, Scroll Lock.
    state.caps = reply->led_mask & 1u;
    state.num = reply->led_mask & 2u;
    state.scroll = reply->led_mask & 4u;
    return state;
}
