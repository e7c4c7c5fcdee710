#include "app/capturecontrols.h"

#include "app/cmainframe.h"
#include "app/cpictradoc.h"
#include "capture/balloonfont.h"
#include "data/cdata.h"
#include "data/guideinuse.h"
#include "platform/messagebox.h"
#include "views/ccapturesettingsdlg.h"
#include "views/cpictraview.h"
#include "views/ctutorialdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>

CaptureControls::CaptureControls(CMainFrame& frame)
    : m_frame(frame), m_recorder(*this, TheDesktop(), theData) {}

CaptureControls::~CaptureControls() {
    m_recorder.Stop();
    TheDesktop().SetGlobalShortcut({}, {});
}

void CaptureControls::Start() {
    QSettings settings;
    m_settings = LoadCaptureSettings(settings);
    // Where the desktop gives no shortcut, the settings dialog says so.
    if (!TheDesktop().Missing(Desktop::Ability::GrabKeys).isEmpty())
        return;
    const QString why =
        TheDesktop().SetGlobalShortcut(m_settings.shortcut, [this] { OnShortcut(); });
    if (!why.isEmpty())
        m_frame.statusBar()->showMessage(why);
}

QString CaptureControls::Apply(const CaptureSettings& values) {
    m_settings = values;
    QSettings settings;
    SaveCaptureSettings(settings, values);
    if (!TheDesktop().Missing(Desktop::Ability::GrabKeys).isEmpty())
        return {};
    return TheDesktop().SetGlobalShortcut(values.shortcut, [this] { OnShortcut(); });
}

void CaptureControls::OnSettingsCommand() {
    CCaptureSettingsDlg dialog(TheDesktop().Missing(Desktop::Ability::GrabKeys), &m_frame);
    dialog.SetShortcut(m_settings.shortcut);
    dialog.SetDelay(m_settings.delaySeconds);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CaptureSettings values;
    values.shortcut = dialog.Shortcut();
    values.delaySeconds = dialog.Delay();
    // The setting is kept even when the key cannot be had now: the program
    // that holds it may let it go.
    if (const QString why = Apply(values); !why.isEmpty())
        PictraMessageBox(why, QMessageBox::Ok, QMessageBox::Warning, &m_frame);
}

void CaptureControls::OnShortcut() {
    // A dialog of ours waits for the user, or a command runs already.
    if (m_frame.IsCommandRunning() || QApplication::activeModalWidget() || IsGuideInUse())
        return;
    CaptureOptions options;
    options.delaySeconds = m_settings.delaySeconds;
    options.keepFocus = true;
    m_frame.Capture(options);
}

QString CaptureControls::StartRecording() {
    if (m_recorder.IsRecording())
        return {};
    const QString why = m_recorder.Start();
    if (!why.isEmpty())
        return why;
    m_frame.statusBar()->showMessage(
        tr("操作を記録しています。クリックするたびにページを追加します。"));
    emit RecordingChanged(true);
    return {};
}

int CaptureControls::StopRecording() {
    if (!m_recorder.IsRecording())
        return 0;
    const int pages = m_recorder.Stop();
    m_frame.statusBar()->showMessage(RecordedMessage(pages));
    emit RecordingChanged(false);
    return pages;
}

QString CaptureControls::RecordedMessage(int pages) {
    return tr("操作の記録を終えました。%1 ページを追加しました。").arg(pages);
}

bool CaptureControls::MayAddPage() const {
    return !m_frame.IsCommandRunning() && !QApplication::activeModalWidget() && !IsGuideInUse();
}

QString CaptureControls::BalloonEditText() const {
    const CTutorialDlg* balloon = m_frame.m_pBalloon;
    if (!balloon)
        return {};
    // The open edit box holds what the user is typing.
    if (const QPlainTextEdit* edit = balloon->EditBox(); edit && edit->isVisible())
        return edit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return balloon->m_strEdit;
}

int CaptureControls::BalloonTail() const {
    return m_frame.m_pBalloon ? m_frame.m_pBalloon->m_nTail : TailNone;
}

QFont CaptureControls::BalloonFont() const {
    const QFont window = m_frame.m_pBalloon ? m_frame.m_pBalloon->font() : BalloonWindowFont();
    return MakeBalloonFont(window, theData.fontFaceName, theData.fontPointSize, theData.fontWeight);
}

BalloonScale CaptureControls::BalloonScreenScale() const {
    BalloonScale scale;
    const QWidget* balloon = m_frame.m_pBalloon;
    scale.pixelRatio = balloon ? balloon->devicePixelRatioF() : qApp->devicePixelRatio();
    scale.dpi = balloon ? balloon->logicalDpiY() : 96;
    return scale;
}

std::optional<QRect> CaptureControls::TargetRect() {
    if (m_frame.m_bTargetRegion)
        return theData.targetRect.right == theData.targetRect.left
                   ? std::nullopt
                   : std::optional(theData.targetRect.toQRect());
    if (!m_frame.m_pTargetWnd || !m_frame.m_hTargetWnd)
        return std::nullopt;
    return TheDesktop().WindowRect(m_frame.m_hTargetWnd);
}

void CaptureControls::PageAdded(int pagesRecorded) {
    if (CPictraDoc* document = m_frame.GetDocument()) {
        document->SetModifiedFlag(true);
        document->UpdateAllViews();
    }
    m_frame.statusBar()->showMessage(tr("操作を記録しています: %1 ページ").arg(pagesRecorded));
}
