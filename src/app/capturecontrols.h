#pragma once

#include "app/capturesettings.h"
#include "capture/steprecording.h"

#include <QObject>

#include <memory>

class CMainFrame;

// The ways of capturing beside the toolbar's button, on the main window: the
// capture settings (shortcut and delay) and their dialog, the shortcut that
// captures while another program has the focus, and step recording.
class CaptureControls : public QObject, public RecordingHost {
    Q_OBJECT
public:
    explicit CaptureControls(CMainFrame& frame);
    ~CaptureControls() override;

    // Reads the stored settings and takes their shortcut; a shortcut that
    // cannot be had is said on the status bar and stays set.
    void Start();
    const CaptureSettings& Settings() const { return m_settings; }
    // Stores the settings and takes their shortcut; why it cannot be had,
    // empty when it works (or the desktop gives none, which the dialog says).
    QString Apply(const CaptureSettings& settings);
    // The settings dialog; a shortcut that cannot be had is said in a message.
    void OnSettingsCommand();

    // Step recording: why it cannot start (empty when it has started, or it
    // was on already), and its end with the number of pages it added.
    QString StartRecording();
    int StopRecording();
    bool IsRecording() const { return m_recorder.IsRecording(); }
    // What the status bar says once a recording has ended.
    static QString RecordedMessage(int pages);

    // RecordingHost
    bool MayAddPage() const override;
    QString BalloonEditText() const override;
    int BalloonTail() const override;
    QFont BalloonFont() const override;
    BalloonScale BalloonScreenScale() const override;
    std::optional<QRect> TargetRect() override;
    void PageAdded(int pagesRecorded) override;

signals:
    void RecordingChanged(bool on);

private:
    void OnShortcut();

    CMainFrame& m_frame;
    CaptureSettings m_settings;
    StepRecorder m_recorder;
};
