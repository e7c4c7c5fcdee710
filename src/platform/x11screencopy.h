#pragma once

#include "platform/zpixmap.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

#include <xcb/xcb.h>

class CImage;

// Copies what the X screen shows (the root window's pixels, all monitors
// together) into 24-bit pictures, over a connection that the owner keeps:
// through a shared-memory segment (MIT-SHM) where the server offers it, which
// spares the pixels their way through the socket, else with plain GetImage
// requests in bands. Both give the same pixels. One thread at a time.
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
    // A segment of at least bytes attached to the server; false when none
    // can be had.
    bool Reserve(qint64 bytes);
    void ReleaseSegment();
    qint64 Stride(int width) const;

    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    uint8_t m_depth = 0;
    QRect m_setupRect;
    ZPixmapFormat m_format;
    int m_scanlinePad = 32;
    bool m_formatKnown = false;
    bool m_randrChecked = false;
    bool m_randr = false;

    bool m_shm = false;
    uint32_t m_segment = 0; // the server's name of the segment, 0 for none
    uint8_t* m_memory = nullptr;
    qint64 m_size = 0;
};
