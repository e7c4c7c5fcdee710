#pragma once

#include "export/moviefile.h"

#include <QString>

#include <cstdint>

class CImage;

// What opening a recorder needs of the window that owns it.
class RecorderOwner {
public:
    virtual ~RecorderOwner() = default;
    // Asks how the frames are stored, preset with choice; true for OK, which
    // leaves the choice there. Cancel leaves choice as it was.
    virtual bool ChooseCompressor(MovieCompressor& choice) = 0;
    // Shows why the movie could not be opened, in a box captioned "エラー".
    virtual void ShowOpenError(const QString& text) = 0;
};

// The movie of one recording run: asks for the compressor, opens the AVI file
// and holds the 24-bit drawing surface the frames are drawn into.
class CAviRecorder {
public:
    CAviRecorder() = default;
    ~CAviRecorder() { Close(); }
    CAviRecorder(const CAviRecorder&) = delete;
    CAviRecorder& operator=(const CAviRecorder&) = delete;

    // Asks for the compressor, then opens the movie of width x height at path.
    // Returns the surface to draw frames into, black at first, or nullptr: when
    // the compressor choice was cancelled (nothing is shown), or when a step
    // failed, after owner has shown its message and everything opened so far
    // has been released.
    CImage* Open(RecorderOwner& owner, int width, int height, const QString& path);
    // Completes the movie and releases the file and the surface; harmless when
    // nothing is open. False when a write of the movie failed; a repeated call
    // gives the same answer.
    bool Close();

    // Puts the page onto the surface and appends count frames of it, encoded
    // once; a page without a picture adds nothing. False once a write has
    // failed: the movie is then incomplete and Close removes it.
    bool WritePage(const CImage& page, int count);

    bool IsOpen() const { return m_movie.IsOpen(); }
    CImage* Surface() { return m_movie.Surface(); }
    // The step that failed in the last Open (None after a cancelled choice).
    MovieStep FailedStep() const { return m_failedStep; }
    // Why the movie could not be written, once a write has failed.
    FileCause WriteError() const { return m_writeError; }

    MovieCompressor m_compVars;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int64_t m_frameBytes = 0;
    int64_t m_frameCount = 0;

private:
    MovieFile m_movie;
    MovieStep m_failedStep = MovieStep::None;
    FileCause m_writeError = FileCause::none;
};
