#pragma once

// The keyboard's lock states as its indicator lights show them.
struct KeyIndicators {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Asks the X server; all off when the program does not run on X11.
KeyIndicators ReadKeyIndicators();
