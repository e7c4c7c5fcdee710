// The movie recording run of the page image view: a timer of interval 0 steps
// through the pages while a modal prompt waits, because the prompt's event
// loop keeps delivering the timer's ticks.
#include "views/cpictraview.h"

#include "app/cmainframe.h"
#include "data/cdata.h"
#include "data/guideinuse.h"
#include "export/cavirecorder.h"
#include "platform/messagebox.h"
#include "views/cnameview.h"

#include <QTimer>

#include <memory>

namespace {
constexpr int kRecordTimer = 1;

CNameView* listView() {
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->m_pListView : nullptr;
}
} // namespace

bool CPictraView::RecordMovie(QString path) {
    const GuideInUse inUse; // the prompt's event loop must not let the pages change
    auto recorder = std::make_unique<CAviRecorder>();
    m_pRecorder = recorder.get();
    m_hRecordDC = recorder->Open(this, theData.outputWidth, theData.outputHeight, path);
    if (!m_hRecordDC) {
        // Cancelled, or the failure has been shown: there is nothing to record.
        m_pRecorder = nullptr;
        return true;
    }

    theData.selectedIndex = 0;
    if (theData.PageCount() > 0) {
        if (CNameView* list = listView())
            list->SelectRow(0);
    }
    if (!m_recordTimer) {
        m_recordTimer = new QTimer(this);
        m_recordTimer->setObjectName(QStringLiteral("recordTimer"));
        connect(m_recordTimer, &QTimer::timeout, this, [this] { OnTimer(kRecordTimer); });
    }
    m_recordTimer->start(0);
    PictraMessageBox(QStringLiteral("録画を途中でやめるか、録画が終了したら[OK]してください"),
                     QMessageBox::Ok, QMessageBox::Information, this);
    m_recordTimer->stop();

    const bool written = recorder->Close(); // completed already after a whole run
    m_pRecorder = nullptr;
    m_hRecordDC = nullptr;
    viewport()->update();
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateCommandUI(); // the selection has moved
    return written;
}

void CPictraView::OnTimer(int nIDEvent) {
    if (nIDEvent != kRecordTimer || !m_pRecorder)
        return;
    const int i = theData.selectedIndex;
    // Past the last page, or the movie can no longer be written: the run is over.
    if (i < 0 || i >= theData.PageCount() || m_pRecorder->WriteError() != FileCause::none) {
        FinishRecording();
        return;
    }
    if (theData.frameSeconds > 0)
        WriteMovieFrame(theData.frameSeconds);
    // Once the last page is in (or a write has failed) the movie is completed
    // at once: a crash while the prompt is still up loses nothing, and the
    // last page stays selected and shown.
    const bool last = i + 1 >= theData.PageCount();
    if (!last) {
        theData.selectedIndex = i + 1;
        if (CNameView* list = listView())
            list->SelectRow(theData.selectedIndex);
    }
    if (last || m_pRecorder->WriteError() != FileCause::none)
        FinishRecording();
    viewport()->update();
}

void CPictraView::FinishRecording() {
    m_recordTimer->stop();
    if (m_pRecorder)
        m_pRecorder->Close();
    m_hRecordDC = nullptr; // the surface has gone with the movie
}

void CPictraView::WriteMovieFrame(int count) {
    if (!theData.HasSelection())
        return;
    const CImage& image = theData.pages[size_t(theData.selectedIndex)].image;
    if (image.IsNull())
        return;
    SetScrollSizes(QSize(image.GetWidth(), image.GetHeight()));
    if (m_pRecorder && m_hRecordDC)
        m_pRecorder->WritePage(image, count);
}
