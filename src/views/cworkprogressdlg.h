#pragma once

#include "data/workprogress.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// Runs a long piece of work (opening or saving a guide) on a thread of its
// own while the program's windows keep painting and answering: the event
// loop runs until the work ends. The dialog appears only when the work takes
// longer than half a second; it shows the counts the work gives and, when
// the work may be stopped, a cancel button that asks it to stop. While the
// dialog is up no other window of the program takes input.
class CWorkProgressDlg : public QDialog {
    Q_OBJECT
public:
    CWorkProgressDlg(const QString& text, bool cancellable, QWidget* parent = nullptr);

    // Runs work on its thread and returns when it has ended; false when the
    // user asked it to stop (the work decides what that leaves).
    bool Run(const std::function<void(WorkProgress&)>& work);

    bool WasShown() const { return m_shown; }
    void reject() override; // Cancel, Escape and closing the window

    static constexpr int kShowAfterMs = 500;

private:
    void ShowCounts();

    QString m_text;
    bool m_cancellable;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel = nullptr;
    WorkProgress m_progress;
    bool m_shown = false;
};

// A CWorkProgressDlg for one piece of work.
bool RunWithProgress(QWidget* parent, const QString& text, bool cancellable,
                     const std::function<void(WorkProgress&)>& work);
