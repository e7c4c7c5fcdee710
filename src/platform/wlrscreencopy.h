#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CImage;

// The screen copy of wlroots compositors (sway and others): the compositor
// copies just the asked rectangle of each output into our shared memory, as
// grim reads it, without the whole-screen picture file of the desktop portal.
// A connection of its own to the Wayland display; every wait for the
// compositor is bounded.
class WlrScreenCopy {
public:
    static constexpr int kDefaultTimeoutMs = 2000;

    // nullptr when there is no Wayland display (WAYLAND_DISPLAY, or
    // displayName) or its compositor offers no wlroots screen copy; why (when
    // given) says which.
    static std::unique_ptr<WlrScreenCopy> Open(QString* why = nullptr,
                                               const char* displayName = nullptr);
    ~WlrScreenCopy();
    WlrScreenCopy(const WlrScreenCopy&) = delete;
    WlrScreenCopy& operator=(const WlrScreenCopy&) = delete;

    // The outputs in layout (logical) coordinates, and all of them together.
    std::vector<QRect> Outputs() const;
    QRect Layout() const;

    // Copies the area of the image's size at topLeft (layout coordinates) into
    // the 24-bit image. Outputs with more pixels than coordinates (a scale
    // above 1) are scaled smoothly to the area; what lies off every output is
    // black. False when the image is not 24 bits, the compositor refused or
    // failed a copy, or did not answer within timeoutMs (then the image may
    // hold part of the copy).
    bool CopyArea(QPoint topLeft, CImage& image, int timeoutMs = kDefaultTimeoutMs);

private:
    struct State;
    explicit WlrScreenCopy(std::unique_ptr<State> state);
    bool CopyFromOutput(int output, const QRect& area, const QRect& part, CImage& image,
                        int timeoutMs);

    std::unique_ptr<State> m;
};

// Whether a Wayland compositor answers on the display (WAYLAND_DISPLAY, or
// displayName).
bool WaylandDisplayReachable(const char* displayName = nullptr);

// The pixels of a shared-memory frame as an image of our own (RGB32), rows
// turned upright when yInvert is set; a null image for a format this program
// does not read or sizes that do not fit the data (size bytes).
QImage ShmFrameToImage(uint32_t format, const uchar* data, qsizetype size, int width, int height,
                       int stride, bool yInvert);
