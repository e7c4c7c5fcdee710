#include "export/cavirecorder.h"

#include "platform/aviframe.h"

CImage* CAviRecorder::Open(RecorderOwner& owner, int width, int height, const QString& path) {
    Close();
    m_frameWidth = width;
    m_frameHeight = height;
    m_frameBytes = DibFrameBytes(width, height);
    m_failedStep = MovieStep::None;
    m_writeError = FileCause::none;

    m_compVars = MovieCompressor{}; // uncompressed full frames, the encoder's quality
    if (!owner.ChooseCompressor(m_compVars))
        return nullptr;
    m_failedStep = m_movie.Open(path, width, height, m_compVars);
    if (m_failedStep != MovieStep::None) {
        owner.ShowOpenError(MovieStepMessage(m_failedStep));
        return nullptr;
    }
    return m_movie.Surface();
}

bool CAviRecorder::WritePage(const CImage& page, int count) {
    const bool written = WriteMoviePage(m_movie, page, count);
    m_frameCount = m_movie.FrameCount();
    if (!written && m_movie.IsOpen() && m_writeError == FileCause::none)
        m_writeError = m_movie.Error();
    return written;
}

bool CAviRecorder::Close() {
    const bool wasOpen = m_movie.IsOpen();
    const bool closed = m_movie.Close();
    if (wasOpen && !closed && m_writeError == FileCause::none)
        m_writeError = m_movie.Error();
    m_frameCount = 0;
    return m_writeError == FileCause::none;
}
