#pragma once

#include <QKeyCombination>

#include <cstdint>

// The X keysym of a key as Qt names it, for the keys a shortcut can be made
// of: letters (as their lower-case keysym, which the key carries first),
// digits and the other printable Latin-1 characters, the function keys F1 to
// F35 and the editing, moving and system keys. 0 for a key without one.
uint32_t KeysymOfKey(Qt::Key key);

// Whether the key is a modifier itself (Shift, Control, Alt, Meta...), which
// cannot be a shortcut's key.
bool IsModifierKey(Qt::Key key);
