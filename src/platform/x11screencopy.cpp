#include "platform/x11screencopy.h"

#include "platform/cimage.h"
#include "platform/monitors.h"
#include "platform/xcbreply.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr int kBandBytes = 4 << 20; // largest plain GetImage reply asked for at once
// Rows of a shared-memory copy asked for at once: small enough that the
// conversion of one band and the server's copy of the next overlap well,
// large enough that the answers cost little.
constexpr qint64 kSharedBandBytes = 1 << 20;
} // namespace

X11ScreenCopy::X11ScreenCopy(xcb_connection_t* c, const xcb_screen_t* screen, bool useShm)
    : m_c(c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    m_root = screen->root;
    m_depth = screen->root_depth;
    m_setupRect = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    m_screenRect = m_setupRect;
    m_format.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    bool haveBpp = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == screen->root_depth) {
            m_format.bitsPerPixel = f.data->bits_per_pixel;
            m_scanlinePad = f.data->scanline_pad;
            haveBpp = true;
        }
    }
    bool haveVisual = false;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual) {
                m_format.redMask = v.data->red_mask;
                m_format.greenMask = v.data->green_mask;
                m_format.blueMask = v.data->blue_mask;
                haveVisual = true;
            }
        }
    }
    m_formatKnown = haveBpp && haveVisual && m_scanlinePad > 0 && m_format.IsSupported();

    if (useShm && m_formatKnown) {
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        if (shm && shm->present) {
            auto version = XcbWait(c, xcb_shm_query_version(c), xcb_shm_query_version_reply);
            // 1.2 passes the segment as a file descriptor.
            m_shm = version && (version->major_version > 1 ||
                                (version->major_version == 1 && version->minor_version >= 2));
        }
    }
}

X11ScreenCopy::~X11ScreenCopy() {
    ReleaseSegment();
}

QRect X11ScreenCopy::ReadScreenRect(xcb_get_geometry_cookie_t cookie) {
    auto geometry = XcbWait(m_c, cookie, xcb_get_geometry_reply);
    m_screenRect = geometry ? QRect(0, 0, geometry->width, geometry->height) : m_setupRect;
    return m_screenRect;
}

QRect X11ScreenCopy::ScreenRect() {
    return ReadScreenRect(xcb_get_geometry(m_c, m_root));
}

std::optional<xcb_randr_get_monitors_cookie_t> X11ScreenCopy::AskMonitors() {
    if (!m_randrChecked) {
        m_randrChecked = true;
        const xcb_query_extension_reply_t* randr = xcb_get_extension_data(m_c, &xcb_randr_id);
        if (randr && randr->present) {
            auto version =
                XcbWait(m_c, xcb_randr_query_version(m_c, 1, 5), xcb_randr_query_version_reply);
            // Monitors came with RandR 1.5.
            m_randr = version && (version->major_version > 1 || version->minor_version >= 5);
        }
    }
    if (!m_randr)
        return std::nullopt;
    return xcb_randr_get_monitors(m_c, m_root, 1);
}

std::vector<QRect>
X11ScreenCopy::ReadMonitors(std::optional<xcb_randr_get_monitors_cookie_t> cookie) {
    std::vector<QRect> monitors;
    if (!cookie)
        return monitors;
    auto reply = XcbWait(m_c, *cookie, xcb_randr_get_monitors_reply);
    if (!reply)
        return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it))
        monitors.emplace_back(it.data->x, it.data->y, it.data->width, it.data->height);
    return monitors;
}

std::vector<QRect> X11ScreenCopy::Monitors() {
    return ReadMonitors(AskMonitors());
}

qint64 X11ScreenCopy::Stride(int width) const {
    const int pad = m_scanlinePad;
    return (qint64(width) * m_format.bitsPerPixel + pad - 1) / pad * pad / 8;
}

bool X11ScreenCopy::Copy(QPoint topLeft, CImage& image) {
    if (image.IsNull() || image.GetBPP() != 24 || !m_formatKnown)
        return false;
    const QRect wanted(topLeft, QSize(image.GetWidth(), image.GetHeight()));
    uint8_t* bits = image.GetBits();
    const qsizetype pitch = image.GetPitch();
    for (int attempt = 0;; ++attempt) {
        // Sent before the pixels are asked for, answered before them.
        const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(m_c, m_root);
        const auto monitorsCookie = AskMonitors();
        const QRect copied = m_screenRect;
        const QRect source = wanted & copied;
        if (source != wanted) // what lies off the screen is black
            std::memset(bits, 0, size_t(pitch) * size_t(image.GetHeight()));
        bool ok = true;
        if (!source.isEmpty()) {
            ok = m_shm && CopyShared(source, wanted.topLeft(), image);
            if (!ok)
                ok = CopyPlain(source, wanted.topLeft(), image);
        }
        const QRect screen = ReadScreenRect(geometry);
        const std::vector<QRect> monitors = ReadMonitors(monitorsCookie);
        // Resized meanwhile: once more for the size it has now.
        if (screen != copied && attempt == 0)
            continue;
        // Gaps between monitors are black, as the screen shows them.
        for (const QRect& gap : UncoveredParts(source, monitors)) {
            for (int row = gap.top(); row <= gap.bottom(); ++row)
                std::memset(bits + qsizetype(row - wanted.y()) * pitch +
                                qsizetype(gap.x() - wanted.x()) * 3,
                            0, size_t(gap.width()) * 3);
        }
        return ok;
    }
}

bool X11ScreenCopy::CopyPlain(const QRect& source, QPoint origin, CImage& image) {
    const qint64 stride = Stride(source.width());
    const qint64 maxBytes =
        std::min<qint64>(kBandBytes, qint64(xcb_get_maximum_request_length(m_c)) * 4);
    const int bandRows = int(std::clamp<qint64>(maxBytes / stride, 1, source.height()));

    // Ask for every band first so the server works while we convert.
    std::vector<std::pair<int, xcb_get_image_cookie_t>> bands;
    for (int y = source.top(); y <= source.bottom(); y += bandRows) {
        const int rows = std::min(bandRows, source.bottom() + 1 - y);
        bands.emplace_back(rows, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                               int16_t(source.x()), int16_t(y),
                                               uint16_t(source.width()), uint16_t(rows), ~0u));
    }
    bool ok = true;
    int y = source.top();
    uint8_t* bits = image.GetBits();
    const qsizetype pitch = image.GetPitch();
    for (const auto& [rows, cookie] : bands) {
        auto reply = XcbWait(m_c, cookie, xcb_get_image_reply);
        const bool usable = reply && reply->depth == m_depth &&
                            xcb_get_image_data_length(reply.get()) >= stride * rows;
        if (!usable) {
            ok = false; // the band stays as it was
        } else {
            const uint8_t* data = xcb_get_image_data(reply.get());
            for (int r = 0; r < rows; ++r) {
                uint8_t* dst = bits + qsizetype(y - origin.y() + r) * pitch +
                               qsizetype(source.x() - origin.x()) * 3;
                ConvertZPixmapRow(m_format, data + qsizetype(r) * stride, source.width(), dst);
            }
        }
        y += rows;
    }
    return ok;
}

bool X11ScreenCopy::Reserve(qint64 bytes) {
    if (m_segment && m_size >= bytes)
        return true;
    ReleaseSegment();
    const int fd = memfd_create("pictra-screen", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, off_t(bytes)) == 0)
        memory = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    const uint32_t segment = xcb_generate_id(m_c);
    // The connection sends the descriptor and closes it; the mapping stays ours.
    const xcb_void_cookie_t cookie = xcb_shm_attach_fd_checked(m_c, segment, fd, 0);
    const XcbReply<xcb_generic_error_t> error(xcb_request_check(m_c, cookie));
    if (error) {
        munmap(memory, size_t(bytes));
        return false;
    }
    m_segment = segment;
    m_memory = static_cast<uint8_t*>(memory);
    m_size = bytes;
    return true;
}

void X11ScreenCopy::ReleaseSegment() {
    if (m_segment) {
        xcb_shm_detach(m_c, m_segment);
        xcb_flush(m_c);
    }
    if (m_memory)
        munmap(m_memory, size_t(m_size));
    m_segment = 0;
    m_memory = nullptr;
    m_size = 0;
}

bool X11ScreenCopy::CopyShared(const QRect& source, QPoint origin, CImage& image) {
    const qint64 stride = Stride(source.width());
    const qint64 bytes = stride * source.height();
    // A segment is kept for the next copy; a larger one is made when needed,
    // rounded up so that a target that grows a little needs no new one.
    if (!Reserve((bytes + (1 << 20) - 1) & ~qint64((1 << 20) - 1))) {
        m_shm = false; // a server on another machine, say: the plain copy from now on
        return false;
    }
    // Each band into its own part of the segment. Two are asked for ahead, so
    // that the server copies the next while this side converts one.
    const int bandRows = int(std::clamp<qint64>(kSharedBandBytes / stride, 1, source.height()));
    const int count = (source.height() + bandRows - 1) / bandRows;
    auto rowsOf = [&](int band) { return std::min(bandRows, source.height() - band * bandRows); };
    m_bands.resize(size_t(count));
    auto ask = [&](int band) {
        const int y = band * bandRows;
        m_bands[size_t(band)] =
            xcb_shm_get_image(m_c, m_root, int16_t(source.x()), int16_t(source.y() + y),
                              uint16_t(source.width()), uint16_t(rowsOf(band)), ~0u,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, uint32_t(qint64(y) * stride));
    };
    constexpr int kAhead = 2;
    int asked = 0;
    for (; asked < std::min(kAhead, count); ++asked)
        ask(asked);
    uint8_t* bits = image.GetBits();
    const qsizetype pitch = image.GetPitch();
    for (int band = 0; band < count; ++band) {
        auto reply = XcbWait(m_c, m_bands[size_t(band)], xcb_shm_get_image_reply);
        const int rows = rowsOf(band);
        if (!reply || reply->depth != m_depth || qint64(reply->size) < stride * rows) {
            for (int later = band + 1; later < asked; ++later)
                xcb_discard_reply(m_c, m_bands[size_t(later)].sequence);
            return false;
        }
        if (asked < count) {
            ask(asked++);
            xcb_flush(m_c);
        }
        const int y = band * bandRows;
        for (int r = y; r < y + rows; ++r) {
            uint8_t* dst = bits + qsizetype(source.y() - origin.y() + r) * pitch +
                           qsizetype(source.x() - origin.x()) * 3;
            ConvertZPixmapRow(m_format, m_memory + qsizetype(r) * stride, source.width(), dst);
        }
    }
    return true;
}
