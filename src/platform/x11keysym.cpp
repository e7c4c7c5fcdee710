#include "platform/x11keysym.h"

#include <array>
#include <utility>

namespace {
// Qt's keys outside the Latin-1 range and their keysyms (X11/keysymdef.h).
constexpr std::array<std::pair<int, uint32_t>, 22> kSpecialKeys{{
    {Qt::Key_Escape, 0xff1b},     {Qt::Key_Tab, 0xff09},    {Qt::Key_Backspace, 0xff08},
    {Qt::Key_Return, 0xff0d},     {Qt::Key_Enter, 0xff8d},  {Qt::Key_Insert, 0xff63},
    {Qt::Key_Delete, 0xffff},     {Qt::Key_Pause, 0xff13},  {Qt::Key_Print, 0xff61},
    {Qt::Key_SysReq, 0xff15},     {Qt::Key_Home, 0xff50},   {Qt::Key_End, 0xff57},
    {Qt::Key_Left, 0xff51},       {Qt::Key_Up, 0xff52},     {Qt::Key_Right, 0xff53},
    {Qt::Key_Down, 0xff54},       {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56},
    {Qt::Key_ScrollLock, 0xff14}, {Qt::Key_Menu, 0xff67},   {Qt::Key_Backtab, 0xfe20},
    {Qt::Key_Clear, 0xff0b},
}};
} // namespace

uint32_t KeysymOfKey(Qt::Key key) {
    const int k = int(key);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return uint32_t(k - Qt::Key_A + 'a');
    // Latin-1 keysyms are the characters' own codes.
    if ((k >= 0x20 && k <= 0x7e) || (k >= 0xa0 && k <= 0xff))
        return uint32_t(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35)
        return uint32_t(0xffbe + (k - Qt::Key_F1));
    for (const auto& [qt, keysym] : kSpecialKeys)
        if (qt == k)
            return keysym;
    return 0;
}

bool IsModifierKey(Qt::Key key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}
