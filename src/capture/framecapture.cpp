// The main window's target and capture commands and the image view's capture
// of a screen rectangle, over the command logic of capturecommands.
#include "app/cmainframe.h"
#include "capture/capturecommands.h"
#include "capture/csizedlg.h"
#include "capture/ctargetwnd.h"
#include "capture/ctutorialdlg.h"
#include "data/cdata.h"
#include "data/cpictradoc.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "platform/pause.h"
#include "views/cpictraview.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QWindow>

namespace {
class FrameCaptureHost : public CaptureHost {
public:
    explicit FrameCaptureHost(CMainFrame& frame) : m_frame(frame) {}

    void ShowMainFrame(bool show) override { m_frame.setVisible(show); }
    void ShowBalloon(bool show) override {
        if (m_frame.m_pBalloon)
            m_frame.m_pBalloon->setVisible(show);
    }
    std::vector<WId> OwnWindows() const override {
        std::vector<WId> ids;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->handle())
                ids.push_back(window->winId());
        return ids;
    }
    bool RunSizeDialog(int32_t& width, int32_t& height) override {
        CSizeDlg dialog(&m_frame);
        dialog.m_nWidth = width;
        dialog.m_nHeight = height;
        if (dialog.DoModal() != QDialog::Accepted)
            return false;
        width = dialog.m_nWidth;
        height = dialog.m_nHeight;
        return true;
    }
    void CloseBalloonEditing() override {
        CTutorialDlg* balloon = m_frame.m_pBalloon;
        if (!balloon)
            return;
        balloon->UpdateData(true);
        QWidget* edit = balloon->GetDlgItem(CTutorialDlg::IDC_EDIT);
        const bool editing = edit && edit->isVisible();
        if (edit)
            edit->hide();
        balloon->SetBalloonText(QString(balloon->m_strEdit), editing);
        balloon->repaint(); // now: the pause that follows must find it painted
    }
    QString CaptureScreenRect(const CRect& rect) override {
        return m_frame.m_pImageView ? m_frame.m_pImageView->CaptureScreenRect(rect) : QString();
    }
    void UpdateAllViews() override {
        if (CPictraDoc* document = m_frame.GetDocument())
            document->UpdateAllViews();
    }
    void ShowMessage(const QString& text) override {
        PictraMessageBox(text, QMessageBox::Ok, QMessageBox::Warning, &m_frame);
    }
    void ShowStatus(const QString& text) override { m_frame.ShowTargetStatus(text); }
    void Pause(int ms) override { PauseWithEvents(ms); }

    CTargetWnd* TargetWnd() const override { return m_frame.m_pTargetWnd; }
    WId TargetHandle() const override { return m_frame.m_hTargetWnd; }
    void SetTarget(CTargetWnd* window, WId handle) override {
        m_frame.m_pTargetWnd = window;
        m_frame.m_hTargetWnd = handle;
    }

private:
    CMainFrame& m_frame;
};
} // namespace

void CMainFrame::OnPickForegroundWindow() {
    FrameCaptureHost host(*this);
    PickForegroundWindow(host, TheDesktop(), theData);
}

void CMainFrame::OnCapture() {
    FrameCaptureHost host(*this);
    CaptureTarget(host, TheDesktop(), theData);
}

QString CPictraView::CaptureScreenRect(CRect rect) {
    const CMainFrame* frame = GetMainFrame();
    const QString editText = frame && frame->m_pBalloon ? frame->m_pBalloon->m_strEdit : QString();
    const QString problem = AppendCapturePage(theData, editText, rect, TheDesktop());
    if (!problem.isEmpty())
        return problem;
    viewport()->update();
    if (CPictraDoc* document = GetDocument())
        document->SetModifiedFlag(true);
    return {};
}
