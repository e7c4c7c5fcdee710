// The movie recording run of the page image view: a timer of interval 0 steps
// through the pages while a modal prompt waits, because the prompt's event
// loop keeps delivering the timer's ticks.
#include "views/cpictraview.h"

#include "app/cmainframe.h"
#include "data/cdata.h"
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

    const bool written = recorder->Close();
    m_pRecorder = nullptr;
    m_hRecordDC = nullptr;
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
        m_recordTimer->stop();
        return;
    }
    if (theData.frameSeconds > 0)
        WriteMovieFrame(theData.frameSeconds);
    theData.selectedIndex = i + 1;
    if (theData.HasSelection()) {
        if (CNameView* list = listView())
            list->SelectRow(theData.selectedIndex);
    }
    viewport()->update();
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
