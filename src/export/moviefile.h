#pragma once

#include "data/storedpicture.h"
#include "platform/aviwriter.h"
#include "platform/cimage.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

// The steps of opening a movie. Each one that fails has a message of its own
// (MovieStepMessage). Those that need no file (the frame size, the compressor,
// the surface) are taken before the file is made.
enum class MovieStep {
    None,            // nothing failed
    OpenFile,        // the file cannot be created
    CreateStream,    // the frame size does not fit the stream header
    MakeCompressor,  // the chosen compressor is not available
    SetFormat,       // the headers cannot be written
    GetWindowDC,     // the three drawing-context steps cannot fail here; they
    MakeMemoryDC,    // keep their messages for the fault seam below
    ReleaseWindowDC, //
    MakeSurface,     // the drawing surface cannot be made
};

QString MovieStepMessage(MovieStep step);

// How frames are stored: uncompressed ("DIB ") or Motion JPEG ("MJPG").
enum class AviCodec { Dib, Mjpg };

// The quality the Motion JPEG choice starts from.
constexpr int kDefaultMjpgQuality = 75;

struct MovieCompressor {
    AviCodec codec = AviCodec::Dib;
    int quality = -1; // Motion JPEG: 0 to 100, or -1 for the encoder's default
    friend bool operator==(const MovieCompressor&, const MovieCompressor&) = default;
};

// Tests install a hook that answers true for the step that is to fail.
using MovieFaultHook = bool (*)(MovieStep step);
MovieFaultHook SetMovieFaultHook(MovieFaultHook hook);

// A movie being written: the AVI file and the 24-bit drawing surface its
// frames are taken from. Each call to WriteFrames encodes the surface once and
// stores that sample as many times as asked, which gives the same file as
// encoding every frame. Motion JPEG frames are coded on worker threads, a few
// behind the drawing (as many as the cores and the picture budget allow);
// Close waits for them.
class MovieFile {
public:
    // pictureBudget: the memory the Motion JPEG frames being coded may take
    // together (0: kSharedExportBudget); at least one frame is always coded.
    explicit MovieFile(int64_t riffLimit = AviWriter::kDefaultRiffLimit, int64_t pictureBudget = 0)
        : m_writer(riffLimit), m_pictureBudget(pictureBudget) {}
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // Opens the movie; on failure everything made so far is released, a file
    // created by this call is removed, and the failing step is returned. A
    // frame size, compressor or surface that cannot be had fails before the
    // file at path is touched.
    MovieStep Open(const QString& path, int width, int height, const MovieCompressor& compressor);
    // The surface frames are drawn into while the movie is open; its pixels
    // start black. Null when nothing is open.
    CImage* Surface();
    // Appends count frames showing the surface; false once a write has failed.
    bool WriteFrames(int count);
    // Appends count frames of a guide's page (WriteMoviePage). A Motion JPEG
    // frame of a page of the frame's very size whose picture the store does
    // not hold is coded from its file's rows as they come (PageFile): the
    // page is read into the surface only when a later page needs what it
    // left there.
    bool WritePage(const StoredPicture& page, int count);
    // Completes the file and releases the surface; false when a write failed
    // (see Error), in which case the unfinished file is removed.
    bool Close();

    bool IsOpen() const { return m_writer.IsOpen() && !m_surface.IsNull(); }
    FileCause Error() const { return m_encodeFailed ? FileCause::generic : m_writer.Error(); }
    // Frames appended so far, those still being coded included.
    int64_t FrameCount() const { return m_writer.FrameCount() + m_pendingFrames; }

private:
    struct Sample {
        QByteArray bytes;     // empty when the coding failed
        bool leftOut = false; // the page's picture could not be read: no frame
    };
    struct PendingSample {
        QFuture<Sample> sample;
        int count;
    };
    bool writeDib(int count);
    bool queueJpeg(int count);
    bool queueFromFile(const StoredPicture& page, int count);
    // Reads the page the surface stands for, when it has not been read.
    void settleSurface();
    // Writes coded samples, oldest first, until at most keep are under way.
    bool writeQueued(size_t keep);

    AviWriter m_writer;
    CImage m_surface;
    StoredPicture m_surfacePage; // shown by the surface but not read into it yet
    MovieCompressor m_compressor;
    std::vector<AviWriter::SamplePart> m_rows;
    std::deque<PendingSample> m_pending;
    int64_t m_pendingFrames = 0;
    int64_t m_pictureBudget;
    size_t m_jpegsInFlight = 1;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    bool m_encodeFailed = false;
};

// Puts the page onto the surface (PutPagePicture: unscaled when the widths
// are equal, else stretched) and writes count frames of it; a page without a
// picture adds nothing. A page of exactly the frame's size is shared by the
// surface rather than copied: the same pixels, without the copy. False once a
// write has failed.
bool WriteMoviePage(MovieFile& movie, const CImage& page, int count);
// The same for a page of a guide, its picture read when it is written
// (MovieFile::WritePage); a page whose picture cannot be read adds nothing.
bool WriteMoviePage(MovieFile& movie, const StoredPicture& page, int count);
