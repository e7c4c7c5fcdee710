#pragma once

#include "platform/zpixmap.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

class CImage;

// Copies what the X screen shows (the root window's pixels, all monitors
// together) into 24-bit pictures, over a connection that the owner keeps:
// through a shared-memory segment (MIT-SHM) where the server offers it, which
// spares the pixels their way through the socket, else with plain GetImage
// requests in bands. Both give the same pixels. One thread at a time.
//
// A copy waits for no answer before it asks for the pixels: the screen's size
// and monitors are asked for with them, the copy is made for the size the
// screen had at the last copy and made once more when it has changed since.
// Through shared memory the area comes in bands, each converted while the
// server copies the next.
class X11ScreenCopy {
public:
    // For the screen of the connection's setup; useShm false keeps to the
    // plain requests.
    X11ScreenCopy(xcb_connection_t* c, const xcb_screen_t* screen, bool useShm = true);
    ~X11ScreenCopy();
    X11ScreenCopy(const X11ScreenCopy&) = delete;
    X11ScreenCopy& operator=(const X11ScreenCopy&) = delete;

    // Whether the screen's pixel layout can be read at all.
    bool FormatKnown() const { return m_formatKnown; }
    // Whether copies go through shared memory: the server offers it (SHM 1.2,
    // which takes the segment as a file descriptor, so nothing is left behind
    // when the program ends), it lies on this machine, and no copy through it
    // has failed.
    bool UsesSharedMemory() const { return m_shm; }

    // The root window's rectangle, and the active monitors' (RandR 1.5);
    // no monitors where the server tells none.
    QRect ScreenRect();
    std::vector<QRect> Monitors();

    // Copies the screen area of the image's size at topLeft into the image
    // (24 bits); what lies outside the screen or between monitors is black.
    // False when the pixels could not be read.
    bool Copy(QPoint topLeft, CImage& image);

private:
    // Copies source, a part of the screen, into the image whose top-left
    // corner lies at origin.
    bool CopyPlain(const QRect& source, QPoint origin, CImage& image);
    bool CopyShared(const QRect& source, QPoint origin, CImage& image);
    // The request for the monitors, none where the server has no RandR 1.5,
    // and its answer.
    std::optional<xcb_randr_get_monitors_cookie_t> AskMonitors();
    std::vector<QRect> ReadMonitors(std::optional<xcb_randr_get_monitors_cookie_t> cookie);
    QRect ReadScreenRect(xcb_get_geometry_cookie_t cookie);
    // A segment of at least bytes attached to the server; false when none
    // can be had.
    bool Reserve(qint64 bytes);
    void ReleaseSegment();
    qint64 Stride(int width) const;

    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    uint8_t m_depth = 0;
    QRect m_setupRect;
    QRect m_screenRect; // as the last answer gave it
    ZPixmapFormat m_format;
    int m_scanlinePad = 32;
    bool m_formatKnown = false;
    bool m_randrChecked = false;
    bool m_randr = false;

    bool m_shm = false;
    uint32_t m_segment = 0; // the server's name of the segment, 0 for none
    uint8_t* m_memory = nullptr;
    qint64 m_size = 0;
    std::vector<xcb_shm_get_image_cookie_t> m_bands; // kept to spare an allocation each copy
};
