#include "platform/wlrscreencopy.h"

#include "platform/cimage.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// fourcc codes of wl_shm formats past the first two (those are 0 and 1).
constexpr uint32_t Fourcc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

// The largest frame this program maps: far above any output.
constexpr qsizetype kMaxFrameBytes = qsizetype(1) << 30;
constexpr uint32_t kMaxFrameSide = 32768;

struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdg = nullptr;
    // From wl_output, the fall-back where there is no xdg-output.
    QPoint position;
    QSize mode;
    int scale = 1;
    // From xdg-output: the output in the layout's logical coordinates.
    QRect logical;
};

void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                const char*, const char*, int32_t) {
    static_cast<Output*>(data)->position = QPoint(x, y);
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output*>(data)->mode = QSize(width, height);
}
void OnOutputDone(void*, wl_output*) {}
void OnScale(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->scale = std::max(1, factor);
}
void OnName(void*, wl_output*, const char*) {}
void OnDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnOutputDone,
                                            OnScale,    OnName, OnDescription};

void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    static_cast<Output*>(data)->logical.moveTopLeft(QPoint(x, y));
}
void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    static_cast<Output*>(data)->logical.setSize(QSize(width, height));
}
void OnXdgDone(void*, zxdg_output_v1*) {}
void OnXdgName(void*, zxdg_output_v1*, const char*) {}
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone,
                                                    OnXdgName, OnXdgDescription};

// What one frame object has told.
struct Frame {
    uint32_t format = 0;
    uint32_t width = 0, height = 0, stride = 0;
    bool shm = false;
    bool bufferDone = false;
    uint32_t flags = 0;
    bool ready = false;
    bool failed = false;
};

void OnBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
              uint32_t height, uint32_t stride) {
    auto* f = static_cast<Frame*>(data);
    f->format = format;
    f->width = width;
    f->height = height;
    f->stride = stride;
    f->shm = true;
}
void OnFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    static_cast<Frame*>(data)->flags = flags;
}
void OnReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
    static_cast<Frame*>(data)->ready = true;
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Frame*>(data)->failed = true;
}
void OnDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void OnBufferDone(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Frame*>(data)->bufferDone = true;
}
const zwlr_screencopy_frame_v1_listener kFrameListener = {OnBuffer, OnFlags,  OnReady,     OnFailed,
                                                          OnDamage, OnDmabuf, OnBufferDone};

// Reads and dispatches the display's events until done() holds, the
// connection fails or timeoutMs pass.
bool Dispatch(wl_display* display, const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        if (done()) {
            wl_display_cancel_read(display);
            break;
        }
        wl_display_flush(display);
        const qint64 left = timeoutMs - clock.elapsed();
        pollfd p{wl_display_get_fd(display), POLLIN, 0};
        const int n = left > 0 ? poll(&p, 1, int(left)) : 0;
        if (n <= 0) {
            wl_display_cancel_read(display);
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

// A shared-memory buffer the compositor copies into.
class ShmBuffer {
public:
    ShmBuffer(wl_shm* shm, const Frame& f) {
        const qsizetype size = qsizetype(f.stride) * f.height;
        if (f.width == 0 || f.height == 0 || f.width > kMaxFrameSide || f.height > kMaxFrameSide ||
            f.stride < f.width * 4 || size > kMaxFrameBytes)
            return;
        m_fd = memfd_create("pictra-screencopy", MFD_CLOEXEC);
        if (m_fd < 0 || ftruncate(m_fd, off_t(size)) != 0)
            return;
        void* map = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
        if (map == MAP_FAILED)
            return;
        m_data = static_cast<uchar*>(map);
        m_size = size;
        wl_shm_pool* pool = wl_shm_create_pool(shm, m_fd, int32_t(size));
        m_buffer = wl_shm_pool_create_buffer(pool, 0, int32_t(f.width), int32_t(f.height),
                                             int32_t(f.stride), f.format);
        wl_shm_pool_destroy(pool);
    }
    ~ShmBuffer() {
        if (m_buffer)
            wl_buffer_destroy(m_buffer);
        if (m_data)
            munmap(m_data, size_t(m_size));
        if (m_fd >= 0)
            close(m_fd);
    }
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* Buffer() const { return m_buffer; }
    const uchar* Data() const { return m_data; }
    qsizetype Size() const { return m_size; }

private:
    int m_fd = -1;
    uchar* m_data = nullptr;
    qsizetype m_size = 0;
    wl_buffer* m_buffer = nullptr;
};

// What the registry offers: filled in as its globals are announced.
struct Globals {
    wl_shm* shm = nullptr;
    zwlr_screencopy_manager_v1* manager = nullptr;
    uint32_t managerVersion = 0;
    zxdg_output_manager_v1* xdgManager = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        g->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
        g->managerVersion = std::min<uint32_t>(version, 3);
        g->manager = static_cast<zwlr_screencopy_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_screencopy_manager_v1_interface, g->managerVersion));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        g->xdgManager = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
            registry, name, &zxdg_output_manager_v1_interface, std::min<uint32_t>(version, 2)));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto output = std::make_unique<Output>();
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min<uint32_t>(version, 2)));
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        g->outputs.push_back(std::move(output));
    }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};
} // namespace

struct WlrScreenCopy::State : Globals {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;

    ~State() {
        for (const auto& o : outputs) {
            if (o->xdg)
                zxdg_output_v1_destroy(o->xdg);
            if (o->output)
                wl_output_destroy(o->output);
        }
        if (xdgManager)
            zxdg_output_manager_v1_destroy(xdgManager);
        if (manager)
            zwlr_screencopy_manager_v1_destroy(manager);
        if (shm)
            wl_shm_destroy(shm);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }
};

std::unique_ptr<WlrScreenCopy> WlrScreenCopy::Open(QString* why, const char* displayName) {
    auto s = std::make_unique<State>();
    s->display = wl_display_connect(displayName);
    if (!s->display) {
        if (why)
            *why = QStringLiteral("no Wayland display");
        return nullptr;
    }
    s->registry = wl_display_get_registry(s->display);
    wl_registry_add_listener(s->registry, &kRegistryListener, static_cast<Globals*>(s.get()));
    if (wl_display_roundtrip(s->display) < 0 || wl_display_roundtrip(s->display) < 0) {
        if (why)
            *why = QStringLiteral("the Wayland display does not answer");
        return nullptr;
    }
    if (!s->manager || !s->shm) {
        if (why)
            *why = QStringLiteral("the compositor offers no wlroots screen copy");
        return nullptr;
    }
    for (const auto& o : s->outputs) {
        if (s->xdgManager) {
            o->xdg = zxdg_output_manager_v1_get_xdg_output(s->xdgManager, o->output);
            zxdg_output_v1_add_listener(o->xdg, &kXdgOutputListener, o.get());
        }
    }
    if (s->xdgManager && wl_display_roundtrip(s->display) < 0) {
        if (why)
            *why = QStringLiteral("the Wayland display does not answer");
        return nullptr;
    }
    for (const auto& o : s->outputs)
        if (o->logical.isEmpty()) // no xdg-output: the mode divided by the scale
            o->logical = QRect(o->position, o->mode / o->scale);
    return std::unique_ptr<WlrScreenCopy>(new WlrScreenCopy(std::move(s)));
}

bool WaylandDisplayReachable(const char* displayName) {
    wl_display* display = wl_display_connect(displayName);
    if (!display)
        return false;
    const bool answers = wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    return answers;
}

WlrScreenCopy::WlrScreenCopy(std::unique_ptr<State> state) : m(std::move(state)) {}
WlrScreenCopy::~WlrScreenCopy() = default;

std::vector<QRect> WlrScreenCopy::Outputs() const {
    std::vector<QRect> rects;
    for (const auto& o : m->outputs)
        if (!o->logical.isEmpty())
            rects.push_back(o->logical);
    return rects;
}

QRect WlrScreenCopy::Layout() const {
    QRect layout;
    for (const QRect& r : Outputs())
        layout |= r;
    return layout;
}

bool WlrScreenCopy::CopyArea(QPoint topLeft, CImage& image, int timeoutMs) {
    if (image.IsNull() || image.GetBPP() != 24)
        return false;
    const QRect area(topLeft, QSize(image.GetWidth(), image.GetHeight()));
    bool covered = false;
    for (const QRect& r : Outputs())
        covered = covered || r.contains(area);
    if (!covered) // what lies off the outputs is black
        std::memset(image.GetBits(), 0, size_t(image.GetPitch()) * size_t(image.GetHeight()));

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < int(m->outputs.size()); ++i) {
        const QRect part = area & m->outputs[size_t(i)]->logical;
        if (part.isEmpty())
            continue;
        const int left = int(timeoutMs - clock.elapsed());
        if (left <= 0 || !CopyFromOutput(i, area, part, image, left))
            return false;
    }
    return true;
}

bool WlrScreenCopy::CopyFromOutput(int index, const QRect& area, const QRect& part, CImage& image,
                                   int timeoutMs) {
    const Output& output = *m->outputs[size_t(index)];
    QElapsedTimer clock;
    clock.start();
    Frame f;
    const QRect local = part.translated(-output.logical.topLeft());
    zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output_region(
        m->manager, 0, output.output, local.x(), local.y(), local.width(), local.height());
    const auto destroyFrame = qScopeGuard([frame] { zwlr_screencopy_frame_v1_destroy(frame); });
    zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &f);

    // Version 3 tells every kind of buffer, then buffer_done; before that the
    // shared-memory one is the only one.
    const bool told = Dispatch(
        m->display, [&] { return f.failed || (m->managerVersion >= 3 ? f.bufferDone : f.shm); },
        timeoutMs);
    if (!told || f.failed || !f.shm)
        return false;
    ShmBuffer buffer(m->shm, f);
    if (!buffer.Buffer())
        return false;
    zwlr_screencopy_frame_v1_copy(frame, buffer.Buffer());
    if (!Dispatch(
            m->display, [&] { return f.ready || f.failed; },
            int(std::max<qint64>(1, timeoutMs - clock.elapsed()))) ||
        !f.ready)
        return false;

    QImage piece =
        ShmFrameToImage(f.format, buffer.Data(), buffer.Size(), int(f.width), int(f.height),
                        int(f.stride), f.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT);
    if (piece.isNull())
        return false;
    if (piece.size() != part.size()) // an output scaled above 1
        piece = piece.scaled(part.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    piece = piece.convertToFormat(QImage::Format_BGR888);
    const QPoint at = part.topLeft() - area.topLeft();
    for (int y = 0; y < piece.height(); ++y)
        std::memcpy(image.GetBits() + (at.y() + y) * image.GetPitch() + at.x() * 3,
                    piece.constScanLine(y), size_t(piece.width()) * 3);
    return true;
}

QImage ShmFrameToImage(uint32_t format, const uchar* data, qsizetype size, int width, int height,
                       int stride, bool yInvert) {
    QImage::Format qt;
    switch (format) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888:
        qt = QImage::Format_RGB32; // alpha is dropped: the screen is opaque
        break;
    case Fourcc('X', 'B', '2', '4'):
    case Fourcc('A', 'B', '2', '4'):
        qt = QImage::Format_RGBX8888;
        break;
    case Fourcc('X', 'R', '3', '0'):
    case Fourcc('A', 'R', '3', '0'):
        qt = QImage::Format_RGB30;
        break;
    case Fourcc('X', 'B', '3', '0'):
    case Fourcc('A', 'B', '3', '0'):
        qt = QImage::Format_BGR30;
        break;
    default:
        return {};
    }
    if (!data || width <= 0 || height <= 0 || stride < width * 4 ||
        qsizetype(stride) * height > size)
        return {};
    const QImage view(data, width, height, stride, qt);
    QImage upright = yInvert ? view.mirrored(false, true) : view.copy();
    return upright.convertToFormat(QImage::Format_RGB32);
}
