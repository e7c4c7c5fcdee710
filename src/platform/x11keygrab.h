#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;
struct _XCBKeySymbols;
class QSocketNotifier;

// A key combination grabbed on the root window, so that it reaches us
// whichever program has the focus: once for each state of the lock keys
// (Caps Lock, Num Lock, Scroll Lock), which X counts as modifiers. It keeps
// a connection of its own to the display and reads its events in the
// program's event loop; a new keyboard layout grabs the combination anew.
class X11KeyGrab : public QObject {
    Q_OBJECT
public:
    // Connects to the display (DISPLAY when null); nullptr when that fails.
    static std::unique_ptr<X11KeyGrab> Open(const char* displayName = nullptr);
    ~X11KeyGrab() override;

    // Grabs the combination in place of the one held before; an empty one
    // releases that only. Why it cannot be had, in the program's language;
    // empty when it works. Where it fails nothing is held.
    QString Set(QKeyCombination key, std::function<void()> pressed);

private:
    X11KeyGrab() = default;
    QString Grab();
    void Release();
    void ReadEvents();
    // The modifier bit whose keys carry the keysym, 0 for none.
    uint16_t ModifierOf(uint32_t keysym);

    xcb_connection_t* m_c = nullptr;
    uint32_t m_root = 0;
    _XCBKeySymbols* m_symbols = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    QKeyCombination m_key;
    std::function<void()> m_pressed;
    // What is held: the key's code, the modifiers asked for, and the lock
    // modifiers whose states it is held in.
    uint8_t m_keycode = 0;
    uint16_t m_modifiers = 0;
    uint16_t m_locks = 0;
    bool m_held = false;
};
