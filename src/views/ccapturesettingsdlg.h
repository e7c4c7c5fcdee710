#pragma once

#include <QDialog>
#include <QKeyCombination>

class QKeySequenceEdit;
class QLabel;
class QSpinBox;

// How captures start besides the toolbar: the key combination that captures
// while another program has the focus (or none), and the seconds counted
// down before the copy. Where the desktop grants no such combination the
// field is off and the dialog says what to do instead.
class CCaptureSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // shortcutMissing: why the desktop gives no shortcut, empty when it does.
    CCaptureSettingsDlg(const QString& shortcutMissing, QWidget* parent = nullptr);

    void SetShortcut(QKeyCombination key);
    QKeyCombination Shortcut() const;
    void SetDelay(int seconds);
    int Delay() const;

    QKeySequenceEdit* ShortcutField() const { return m_shortcut; }
    QSpinBox* DelayField() const { return m_delay; }

private:
    QKeySequenceEdit* m_shortcut;
    QSpinBox* m_delay;
};
