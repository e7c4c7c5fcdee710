// A native Wayland window for the tests: an xdg-shell toplevel of a fixed
// size (so tiling compositors float it) painting the known pattern of
// patternpixel.h, so that a screen copy can be checked pixel for pixel.
// Usage: pictra_waylandpattern WIDTH HEIGHT [TITLE]
// Its app id is "pictra-pattern". It prints "ready" once the compositor has
// shown the first frame, then serves until killed or until its standard
// input closes.
#include "../e2e/patternpixel.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {
struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    bool configured = false;
    bool shown = false;
    bool closed = false;
    int width = 0;
    int height = 0;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* c = static_cast<Client*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        c->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        c->wmBase = static_cast<xdg_wm_base*>(
            wl_registry_bind(registry, name, &xdg_wm_base_interface, version < 2 ? version : 2));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

void OnPing(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBase = {OnPing};

void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* c = static_cast<Client*>(data);
    xdg_surface_ack_configure(surface, serial);
    // The buffer never changes: the size is fixed whatever the compositor proposes.
    wl_surface_attach(c->surface, c->buffer, 0, 0);
    wl_surface_damage(c->surface, 0, 0, c->width, c->height);
    wl_surface_commit(c->surface);
    c->configured = true;
}
const xdg_surface_listener kSurface = {OnSurfaceConfigure};

void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnToplevelClose(void* data, xdg_toplevel*) {
    static_cast<Client*>(data)->closed = true;
}
void OnConfigureBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnWmCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevel = {OnToplevelConfigure, OnToplevelClose, OnConfigureBounds,
                                         OnWmCapabilities};

void OnFrameDone(void* data, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    static_cast<Client*>(data)->shown = true;
}
const wl_callback_listener kFrame = {OnFrameDone};

// A shared-memory buffer holding the pattern, XRGB8888.
wl_buffer* PatternBuffer(wl_shm* shm, int width, int height) {
    const int stride = width * 4;
    const size_t size = size_t(stride) * height;
    const int fd = memfd_create("pictra-pattern", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(size)) != 0)
        return nullptr;
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    auto* pixels = static_cast<uint32_t*>(map);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const PatternRgb p = PatternPixel(x, y);
            pixels[size_t(y) * width + x] =
                0xff000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | uint32_t(p.b);
        }
    munmap(map, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT [TITLE]\n", argv[0]);
        return 2;
    }
    Client c;
    c.width = std::atoi(argv[1]);
    c.height = std::atoi(argv[2]);
    const std::string title = argc > 3 ? argv[3] : "pattern";
    if (c.width <= 0 || c.height <= 0 || c.width > 8192 || c.height > 8192) {
        std::fprintf(stderr, "bad size\n");
        return 2;
    }

    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot connect to the Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &c);
    wl_display_roundtrip(display);
    if (!c.compositor || !c.shm || !c.wmBase) {
        std::fprintf(stderr, "the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(c.wmBase, &kWmBase, &c);
    c.buffer = PatternBuffer(c.shm, c.width, c.height);
    if (!c.buffer) {
        std::fprintf(stderr, "cannot make the buffer: %s\n", std::strerror(errno));
        return 1;
    }

    c.surface = wl_compositor_create_surface(c.compositor);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(c.wmBase, c.surface);
    xdg_surface_add_listener(xdgSurface, &kSurface, &c);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevel, &c);
    xdg_toplevel_set_app_id(toplevel, "pictra-pattern");
    xdg_toplevel_set_title(toplevel, title.c_str());
    xdg_toplevel_set_min_size(toplevel, c.width, c.height);
    xdg_toplevel_set_max_size(toplevel, c.width, c.height);
    wl_surface_commit(c.surface);

    while (!c.configured && wl_display_dispatch(display) != -1) {
    }
    wl_callback_add_listener(wl_surface_frame(c.surface), &kFrame, &c);
    wl_surface_commit(c.surface);
    while (!c.shown && wl_display_dispatch(display) != -1) {
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // Serve the compositor (pings) until it closes us, the display goes or
    // standard input reaches its end.
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (!c.closed) {
        wl_display_flush(display);
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buf[64];
            if (read(STDIN_FILENO, buf, sizeof buf) <= 0)
                break;
        }
        if (fds[0].revents & POLLIN) {
            if (wl_display_dispatch(display) == -1)
                break;
        } else if (fds[0].revents & (POLLERR | POLLHUP)) {
            break;
        }
    }
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(xdgSurface);
    wl_surface_destroy(c.surface);
    wl_buffer_destroy(c.buffer);
    wl_display_disconnect(display);
    return 0;
}
