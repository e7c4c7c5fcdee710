#pragma once

#include "export/htmlexport.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// Progress of writing the pictures of an HTML export. The dialog appears only
// when the pictures take longer than half a second; its cancel button stops
// the export before the next picture. While it runs, no other window of the
// program takes input.
class CExportProgressDlg : public QDialog, public HtmlExportProgress {
    Q_OBJECT
public:
    explicit CExportProgressDlg(QWidget* parent = nullptr);

    bool Step(int done, int total) override;
    void reject() override; // Cancel, Escape and closing the window

    bool WasShown() const { return m_shown; }
    bool WasCancelled() const { return m_cancelled; }
    int Done() const { return m_done; }
    int Total() const { return m_total; }

    static constexpr int kShowAfterMs = 500;

private:
    QLabel* m_label;
    QProgressBar* m_bar;
    QElapsedTimer m_clock;
    bool m_shown = false;
    bool m_cancelled = false;
    int m_done = 0;
    int m_total = 0;
};
