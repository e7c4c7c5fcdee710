// A foreign window for the tests: a plain X client of its own process that
// paints a known pattern, so a screen copy can be checked pixel for pixel.
// Usage: pictra_patternwindow X Y WIDTH HEIGHT [TITLE]
// Prints the window id (decimal) on its first line, then serves until killed.
#include "patternpixel.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Area {
    int left, top, right, bottom; // right and bottom exclusive
};

// Paints an area of the window (what the server asked for: a window larger
// than the screen is painted only where it shows) in bands small enough for
// one request each.
void Paint(xcb_connection_t* c, xcb_window_t window, xcb_gcontext_t gc, Area area, uint8_t depth) {
    const int width = area.right - area.left;
    if (width <= 0)
        return;
    const int bandRows = std::max(1, 60000 / (width * 4));
    std::vector<uint8_t> pixels;
    for (int top = area.top; top < area.bottom; top += bandRows) {
        const int rows = std::min(bandRows, area.bottom - top);
        pixels.assign(size_t(width) * rows * 4, 0);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x) {
                const PatternRgb p = PatternPixel(area.left + x, top + y);
                uint8_t* px = &pixels[(size_t(y) * width + x) * 4];
                px[0] = p.b;
                px[1] = p.g;
                px[2] = p.r;
            }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, uint16_t(width), uint16_t(rows),
                      int16_t(area.left), int16_t(top), 0, depth, uint32_t(pixels.size()),
                      pixels.data());
    }
    xcb_flush(c);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT [TITLE]\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    const std::string title = argc > 5 ? argv[5] : "pattern";

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;

    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, screen->root_depth, window, screen->root, int16_t(x), int16_t(y),
                      uint16_t(width), uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(title.size()), title.data());
    const uint32_t pid = uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL,
                        32, 1, &pid);
    // WM_NORMAL_HINTS: a user-given position, so the window manager places it there.
    uint32_t hints[18] = {};
    hints[0] = 1 | 2; // USPosition, USSize
    hints[1] = uint32_t(x);
    hints[2] = uint32_t(y);
    hints[3] = uint32_t(width);
    hints[4] = uint32_t(height);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);
    std::printf("%u\n", window);
    std::fflush(stdout);

    // The exposed parts of one series of expose events, painted at its end.
    Area exposed{width, height, 0, 0};
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const std::unique_ptr<xcb_generic_event_t, FreeDeleter> owned(event);
        switch (event->response_type & 0x7F) {
        case XCB_EXPOSE: {
            auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
            exposed.left = std::min(exposed.left, int(expose->x));
            exposed.top = std::min(exposed.top, int(expose->y));
            exposed.right = std::max(exposed.right, expose->x + expose->width);
            exposed.bottom = std::max(exposed.bottom, expose->y + expose->height);
            if (expose->count == 0) {
                Paint(c, window, gc, exposed, screen->root_depth);
                exposed = {width, height, 0, 0};
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            width = configure->width;
            height = configure->height;
            break;
        }
        default:
            break;
        }
    }
    xcb_disconnect(c);
    return 0;
}
