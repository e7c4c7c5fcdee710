#include "views/cworkprogressdlg.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

CWorkProgressDlg::CWorkProgressDlg(const QString& text, bool cancellable, QWidget* parent)
    : QDialog(parent), m_text(text), m_cancellable(cancellable) {
    setObjectName(QStringLiteral("workProgress"));
    setWindowTitle(QStringLiteral("Pictra"));
    setWindowModality(Qt::ApplicationModal);
    m_label = new QLabel(text, this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 0); // moving until the work gives counts
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    if (cancellable) {
        m_cancel =
            new QPushButton(QCoreApplication::translate("CWorkProgressDlg", "キャンセル"), this);
        m_cancel->setObjectName(QStringLiteral("cancel"));
        connect(m_cancel, &QPushButton::clicked, this, &CWorkProgressDlg::reject);
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
    }
    setMinimumWidth(360);
}

bool CWorkProgressDlg::Run(const std::function<void(WorkProgress&)>& work) {
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([this, &work] { work(m_progress); }));
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer show;
    show.setSingleShot(true);
    connect(&show, &QTimer::timeout, this, [this] {
        m_shown = true;
        ShowCounts();
        this->show();
    });
    QTimer counts;
    connect(&counts, &QTimer::timeout, this, &CWorkProgressDlg::ShowCounts);
    show.start(kShowAfterMs);
    counts.start(100);
    thread->start();
    if (thread->isRunning() || thread->isFinished()) {
        loop.exec();
        thread->wait();
    } else {
        // The system refused the thread (memory runs short): the work is
        // done here all the same, with the window waiting for it.
        work(m_progress);
    }
    show.stop();
    counts.stop();
    hide();
    return !m_progress.Cancelled();
}

void CWorkProgressDlg::ShowCounts() {
    const int done = m_progress.Done(), total = m_progress.Total();
    if (m_progress.Cancelled()) {
        m_label->setText(QCoreApplication::translate("CWorkProgressDlg", "中止しています..."));
        return;
    }
    if (total > 0) {
        m_bar->setRange(0, total);
        m_bar->setValue(done);
        m_label->setText(QStringLiteral("%1 (%2 / %3)").arg(m_text).arg(done).arg(total));
    }
}

void CWorkProgressDlg::reject() {
    // The dialog stays until the work has stopped; work that cannot be
    // stopped safely has no cancel button, and Escape does nothing to it.
    if (!m_cancellable)
        return;
    m_progress.Cancel();
    if (m_cancel)
        m_cancel->setEnabled(false);
    ShowCounts();
}

bool RunWithProgress(QWidget* parent, const QString& text, bool cancellable,
                     const std::function<void(WorkProgress&)>& work) {
    CWorkProgressDlg dialog(text, cancellable, parent);
    return dialog.Run(work);
}
