#include "views/cexportprogressdlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CExportProgressDlg::CExportProgressDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("exportProgress"));
    setWindowTitle(QStringLiteral("Pictra"));
    setWindowModality(Qt::ApplicationModal);
    m_label = new QLabel(
        QCoreApplication::translate("CExportProgressDlg", "画像を書き出しています..."), this);
    m_bar = new QProgressBar(this);
    auto* cancel =
        new QPushButton(QCoreApplication::translate("CExportProgressDlg", "キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &CExportProgressDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    setMinimumWidth(360);
    m_clock.start();
}

bool CExportProgressDlg::Step(int done, int total) {
    m_done = done;
    m_total = total;
    if (!m_shown && done < total && m_clock.elapsed() >= kShowAfterMs) {
        m_shown = true;
        show();
    }
    if (isVisible()) {
        m_bar->setMaximum(total);
        m_bar->setValue(done);
        m_label->setText(
            QCoreApplication::translate("CExportProgressDlg", "画像を書き出しています... (%1 / %2)")
                .arg(done)
                .arg(total));
    }
    // Before the dialog is up nothing may reach the other windows: the guide
    // must not change while its pictures are being read.
    QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents
                                                : QEventLoop::ExcludeUserInputEvents);
    return !m_cancelled;
}

void CExportProgressDlg::reject() {
    // The dialog stays until the pictures being written are finished.
    m_cancelled = true;
    m_label->setText(QCoreApplication::translate("CExportProgressDlg", "中止しています..."));
}
