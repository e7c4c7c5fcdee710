#pragma once

#include "capture/capturecommands.h"

#include <QStringList>

class CMainFrame;

// The capture commands' host on the main window: its windows, the balloon, the
// size dialog, the image view, the message box and the target it holds.
class FrameCaptureHost : public CaptureHost {
public:
    explicit FrameCaptureHost(CMainFrame& frame) : m_frame(frame) {}

    void ShowMainFrame(bool show) override;
    void ShowBalloon(bool show) override;
    std::vector<WId> OwnWindows() const override;
    bool RunSizeDialog(int32_t& width, int32_t& height) override;
    void CloseBalloonEditing() override;
    QString CaptureScreenRect(const CRect& rect, Desktop& desktop) override;
    std::optional<QRect> ChooseRegion(const QImage& frozen, QPoint origin,
                                      const WindowRectAt& windowAt) override;
    void UpdateAllViews() override;
    void ShowMessage(const QString& text) override;
    void ShowStatus(const QString& text) override;
    void Pause(int ms) override;

    CTargetWnd* TargetWnd() const override;
    WId TargetHandle() const override;
    void SetTarget(CTargetWnd* window, WId handle) override;
    bool TargetIsRegion() const override;
    void SetTargetRegion() override;

    // The capture replaces page index's picture instead of adding a page.
    void SetRecapture(int index) { m_recapture = index; }

    // The messages shown, in order.
    const QStringList& Messages() const { return m_messages; }

private:
    CMainFrame& m_frame;
    QStringList m_messages;
    int m_recapture = -1;
};
