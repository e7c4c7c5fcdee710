#include "platform/x11keygrab.h"

#include "platform/x11keysym.h"
#include "platform/xcbreply.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace {
constexpr uint32_t kNumLock = 0xff7f, kScrollLock = 0xff14;
constexpr uint32_t kAltL = 0xffe9, kAltR = 0xffea, kSuperL = 0xffeb, kSuperR = 0xffec;
constexpr uint32_t kMetaL = 0xffe7;

QString KeyName(QKeyCombination key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}
} // namespace

std::unique_ptr<X11KeyGrab> X11KeyGrab::Open(const char* displayName) {
    std::unique_ptr<X11KeyGrab> grab(new X11KeyGrab);
    int screenNumber = 0;
    grab->m_c = xcb_connect(displayName, &screenNumber);
    if (xcb_connection_has_error(grab->m_c))
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(grab->m_c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return nullptr;
    grab->m_root = screens.data->root;
    grab->m_symbols = xcb_key_symbols_alloc(grab->m_c);
    if (!grab->m_symbols)
        return nullptr;
    grab->m_notifier =
        new QSocketNotifier(xcb_get_file_descriptor(grab->m_c), QSocketNotifier::Read, grab.get());
    connect(grab->m_notifier, &QSocketNotifier::activated, grab.get(), &X11KeyGrab::ReadEvents);
    return grab;
}

X11KeyGrab::~X11KeyGrab() {
    if (m_c && !xcb_connection_has_error(m_c))
        Release();
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
    if (m_c)
        xcb_disconnect(m_c);
}

uint16_t X11KeyGrab::ModifierOf(uint32_t keysym) {
    const XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(m_symbols, keysym));
    if (!codes)
        return 0;
    const XcbReply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(m_c, xcb_get_modifier_mapping(m_c), nullptr));
    if (!map)
        return 0;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t key = keys[modifier * perModifier + i];
            for (const xcb_keycode_t* c = codes.get(); key && *c; ++c)
                if (*c == key)
                    return uint16_t(1 << modifier);
        }
    return 0;
}

void X11KeyGrab::Release() {
    if (!m_held)
        return;
    // Every combination of the lock modifiers held is a subset of m_locks.
    for (uint16_t locks = m_locks;; locks = (locks - 1) & m_locks) {
        xcb_ungrab_key(m_c, m_keycode, m_root, m_modifiers | locks);
        if (!locks)
            break;
    }
    xcb_flush(m_c);
    m_held = false;
}

QString X11KeyGrab::Set(QKeyCombination key, std::function<void()> pressed) {
    Release();
    m_key = key;
    m_pressed = std::move(pressed);
    return Grab();
}

QString X11KeyGrab::Grab() {
    const Qt::Key key = m_key.key();
    if (key == Qt::Key(0) || key == Qt::Key_unknown)
        return {};
    const uint32_t keysym = IsModifierKey(key) ? 0 : KeysymOfKey(key);
    const XcbReply<xcb_keycode_t> codes(keysym ? xcb_key_symbols_get_keycode(m_symbols, keysym)
                                               : nullptr);
    if (!codes || !*codes.get())
        return QCoreApplication::translate("X11KeyGrab", "キー %1 はこのキーボードにありません。")
            .arg(KeyName(m_key));

    const Qt::KeyboardModifiers wanted = m_key.keyboardModifiers();
    uint16_t modifiers = 0;
    if (wanted & Qt::ShiftModifier)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (wanted & Qt::ControlModifier)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (wanted & Qt::AltModifier) {
        uint16_t alt = ModifierOf(kAltL);
        alt = alt ? alt : ModifierOf(kAltR);
        modifiers |= alt ? alt : uint16_t(XCB_MOD_MASK_1);
    }
    if (wanted & Qt::MetaModifier) {
        uint16_t super = ModifierOf(kSuperL);
        super = super ? super : ModifierOf(kSuperR);
        super = super ? super : ModifierOf(kMetaL);
        modifiers |= super ? super : uint16_t(XCB_MOD_MASK_4);
    }
    // The lock keys count as modifiers: the key is held in each of their states.
    uint16_t locks = XCB_MOD_MASK_LOCK | ModifierOf(kNumLock) | ModifierOf(kScrollLock);
    locks &= uint16_t(~modifiers);

    m_keycode = *codes.get();
    m_modifiers = modifiers;
    m_locks = locks;
    std::vector<xcb_void_cookie_t> cookies;
    for (uint16_t l = locks;; l = (l - 1) & locks) {
        cookies.push_back(xcb_grab_key_checked(m_c, 1, m_root, modifiers | l, m_keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (!l)
            break;
    }
    bool taken = false, failed = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        const XcbReply<xcb_generic_error_t> error(xcb_request_check(m_c, cookie));
        if (error)
            (error->error_code == XCB_ACCESS ? taken : failed) = true;
    }
    m_held = true;
    // Events that came with the replies wait in the connection's queue.
    ReadEvents();
    if (!taken && !failed)
        return {};
    Release();
    if (taken)
        return QCoreApplication::translate("X11KeyGrab",
                                           "ショートカット %1 はほかのプログラムが使っています。"
                                           "別のキーを設定してください。")
            .arg(KeyName(m_key));
    return QCoreApplication::translate("X11KeyGrab",
                                       "ショートカット %1 を X サーバーに登録できませんでした。")
        .arg(KeyName(m_key));
}

void X11KeyGrab::ReadEvents() {
    bool pressed = false, remap = false;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(m_c)) {
        const XcbReply<xcb_generic_event_t> event(raw);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(raw);
            if (m_held && key->detail == m_keycode && (key->state & ~m_locks & 0xff) == m_modifiers)
                pressed = true;
            break;
        }
        case XCB_MAPPING_NOTIFY: {
            auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(raw);
            xcb_refresh_keyboard_mapping(m_symbols, mapping);
            if (mapping->request != XCB_MAPPING_POINTER)
                remap = true;
            break;
        }
        default:
            break;
        }
    }
    if (remap && m_held) {
        // Another layout may put the key on another code.
        Release();
        Grab();
    }
    // Called from the event loop, not from within the notifier: the command
    // it starts may run the event loop itself.
    if (pressed && m_pressed)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_pressed)
                    m_pressed();
            },
            Qt::QueuedConnection);
}
