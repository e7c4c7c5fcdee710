#include "app/framecapturehost.h"

#include "app/cmainframe.h"
#include "app/cpictradoc.h"
#include "platform/messagebox.h"
#include "platform/pause.h"
#include "views/cpictraview.h"
#include "views/cregionoverlay.h"
#include "views/csizedlg.h"
#include "views/ctutorialdlg.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QWindow>

void FrameCaptureHost::ShowMainFrame(bool show) {
    m_frame.setVisible(show);
}

void FrameCaptureHost::ShowBalloon(bool show) {
    if (m_frame.m_pBalloon)
        m_frame.m_pBalloon->setVisible(show);
}

std::vector<WId> FrameCaptureHost::OwnWindows() const {
    std::vector<WId> ids;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle())
            ids.push_back(window->winId());
    return ids;
}

bool FrameCaptureHost::RunSizeDialog(int32_t& width, int32_t& height) {
    CSizeDlg dialog(&m_frame);
    dialog.m_nWidth = width;
    dialog.m_nHeight = height;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    width = dialog.m_nWidth;
    height = dialog.m_nHeight;
    return true;
}

void FrameCaptureHost::CloseBalloonEditing() {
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

QString FrameCaptureHost::CaptureScreenRect(const CRect& rect, Desktop& desktop) {
    if (!m_frame.m_pImageView)
        return {};
    if (m_recapture >= 0)
        return m_frame.m_pImageView->RecaptureScreenRect(m_recapture, rect, desktop);
    const QString editText = m_frame.m_pBalloon ? m_frame.m_pBalloon->m_strEdit : QString();
    return m_frame.m_pImageView->CaptureScreenRect(rect, editText, desktop);
}

std::optional<QRect> FrameCaptureHost::ChooseRegion(const QImage& frozen, QPoint origin,
                                                    const WindowRectAt& windowAt) {
    CRegionOverlay overlay(frozen, origin, windowAt);
    return overlay.Run();
}

void FrameCaptureHost::UpdateAllViews() {
    if (CPictraDoc* document = m_frame.GetDocument())
        document->UpdateAllViews();
}

void FrameCaptureHost::ShowMessage(const QString& text) {
    m_messages << text;
    PictraMessageBox(text, QMessageBox::Ok, QMessageBox::Warning, &m_frame);
}

void FrameCaptureHost::ShowStatus(const QString& text) {
    m_frame.ShowTargetStatus(text);
}

void FrameCaptureHost::Pause(int ms) {
    PauseWithEvents(ms);
}

CTargetWnd* FrameCaptureHost::TargetWnd() const {
    return m_frame.m_pTargetWnd;
}

WId FrameCaptureHost::TargetHandle() const {
    return m_frame.m_hTargetWnd;
}

void FrameCaptureHost::SetTarget(CTargetWnd* window, WId handle) {
    m_frame.m_pTargetWnd = window;
    m_frame.m_hTargetWnd = handle;
    m_frame.m_bTargetRegion = false;
}

bool FrameCaptureHost::TargetIsRegion() const {
    return m_frame.m_bTargetRegion;
}

void FrameCaptureHost::SetTargetRegion() {
    m_frame.m_pTargetWnd = nullptr;
    m_frame.m_hTargetWnd = 0;
    m_frame.m_bTargetRegion = true;
}
