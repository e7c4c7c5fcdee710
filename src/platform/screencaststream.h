#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The pictures of one screen-cast stream, taken from PipeWire on a thread of
// its own as they come: the latest one is always at hand (its buffer is held
// back from the stream until a newer one comes, and read only when wanted).
//
// The stream is the PipeWire node that a screen-cast session shares, reached
// through the connection the desktop portal opened for it (or any connection
// to a PipeWire daemon). Pictures in memory (shared or mapped) of the common
// 24- and 32-bit formats are read; a stream that offers only other kinds
// cannot start.
class ScreenCastStream {
public:
    // Connects to the node over a copy of the connection remoteFd (which stays
    // the caller's, and serves this stream alone). nullptr and why when PipeWire cannot be reached
    // over it.
    static std::unique_ptr<ScreenCastStream> Open(int remoteFd, uint32_t node,
                                                  QString* why = nullptr);
    ~ScreenCastStream();
    ScreenCastStream(const ScreenCastStream&) = delete;
    ScreenCastStream& operator=(const ScreenCastStream&) = delete;

    // Calls use with the latest picture (RGB32, in the stream's pixels; valid
    // only during the call, which should be short: the stream waits for it),
    // waiting up to waitMs for the first one to come; false and why when none
    // came or the stream ended. A picture is read only here, not as it comes.
    bool UseLatestFrame(int waitMs, const std::function<void(const QImage&)>& use,
                        QString* why = nullptr) const;
    // A copy of the latest picture; a null image and why as above.
    QImage LatestFrame(int waitMs, QString* why = nullptr) const;
    // How many pictures have come so far.
    uint64_t FrameCount() const;
    // Waits up to waitMs until more than `count` pictures have come; false
    // when none came or the stream ended.
    bool WaitForFrameAfter(uint64_t count, int waitMs) const;
    // The stream ended or failed (the desktop stopped sharing, PipeWire went
    // away): no more pictures will come. Why, in the program's language.
    bool HasEnded() const;
    QString Problem() const;

    struct State;

private:
    explicit ScreenCastStream(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

// The picture of one PipeWire video buffer in a SPA video format (as
// spa/param/video/raw.h numbers them) as an image of its own; a null image
// for a format not read or sizes that do not fit the data (size bytes).
QImage VideoFrameToImage(uint32_t spaFormat, const uchar* data, qsizetype size, int width,
                         int height, int stride);
