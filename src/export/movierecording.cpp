#include "export/movierecording.h"

#include "data/cdata.h"
#include "export/exportpages.h"

bool MovieRecording::Open(const QString& path) {
    m_surface = m_recorder.Open(m_host, m_data.outputWidth, m_data.outputHeight, path);
    return m_surface != nullptr;
}

void MovieRecording::Start() {
    m_data.selectedIndex = 0;
    if (m_data.PageCount() > 0)
        m_host.ShowPage(0);
}

bool MovieRecording::Tick() {
    const int i = m_data.selectedIndex;
    // Past the last page, or the movie can no longer be written: the run is over.
    if (i < 0 || i >= m_data.PageCount() || m_recorder.WriteError() != FileCause::none) {
        Finish();
        return false;
    }
    if (m_data.frameSeconds > 0)
        WriteMovieFrame(m_data.frameSeconds);
    // Once the last page is in (or a write has failed) the movie is completed
    // at once: a crash while the prompt is still up loses nothing, and the
    // last page stays selected and shown.
    const bool last = i + 1 >= m_data.PageCount();
    if (!last) {
        m_data.selectedIndex = i + 1;
        m_host.ShowPage(m_data.selectedIndex);
    }
    if (last || m_recorder.WriteError() != FileCause::none) {
        Finish();
        return false;
    }
    return true;
}

void MovieRecording::Finish() {
    m_recorder.Close();
    m_surface = nullptr; // the surface has gone with the movie
}

bool MovieRecording::Close() {
    const bool written = m_recorder.Close(); // completed already after a whole run
    m_surface = nullptr;
    return written;
}

void MovieRecording::WriteMovieFrame(int count) {
    if (!m_data.HasSelection())
        return;
    CImage image;
    image.Attach(ExportPagePicture(m_data, m_data.selectedIndex));
    if (image.IsNull())
        return;
    if (m_surface)
        m_recorder.WritePage(image, count);
    m_host.PageWritten(image);
}
