#include "views/ccapturesettingsdlg.h"

#include "capture/capturecommands.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CCaptureSettingsDlg::CCaptureSettingsDlg(const QString& shortcutMissing, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("キャプチャの設定"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    m_shortcut = new QKeySequenceEdit(this);
    m_shortcut->setObjectName(QStringLiteral("shortcut"));
    // One combination: the field keeps the first one typed.
    connect(m_shortcut, &QKeySequenceEdit::keySequenceChanged, this,
            [this](const QKeySequence& sequence) {
                if (sequence.count() > 1)
                    m_shortcut->setKeySequence(QKeySequence(sequence[0]));
            });
    auto* none = new QPushButton(tr("なし"), this);
    none->setObjectName(QStringLiteral("none"));
    none->setAutoDefault(false);
    connect(none, &QPushButton::clicked, m_shortcut, &QKeySequenceEdit::clear);
    auto* row = new QHBoxLayout;
    row->addWidget(m_shortcut, 1);
    row->addWidget(none);
    form->addRow(tr("キャプチャのショートカット:"), row);
    if (!shortcutMissing.isEmpty()) {
        m_shortcut->setEnabled(false);
        none->setEnabled(false);
        auto* note = new QLabel(shortcutMissing, this);
        note->setObjectName(QStringLiteral("shortcutNote"));
        note->setWordWrap(true);
        form->addRow(note);
    } else {
        auto* note =
            new QLabel(tr("ほかのプログラムを使っている間も、このキーでキャプチャします。"), this);
        note->setWordWrap(true);
        form->addRow(note);
    }

    m_delay = new QSpinBox(this);
    m_delay->setObjectName(QStringLiteral("delay"));
    m_delay->setRange(0, kMaxCaptureDelay);
    m_delay->setSuffix(tr(" 秒"));
    form->addRow(tr("キャプチャまでの待ち時間:"), m_delay);
    auto* delayNote = new QLabel(tr("待つ間に、キャプチャしたいメニューを開いておけます。"), this);
    delayNote->setWordWrap(true);
    form->addRow(delayNote);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CCaptureSettingsDlg::SetShortcut(QKeyCombination key) {
    m_shortcut->setKeySequence(key.key() == Qt::Key(0) ? QKeySequence() : QKeySequence(key));
}

QKeyCombination CCaptureSettingsDlg::Shortcut() const {
    const QKeySequence sequence = m_shortcut->keySequence();
    return sequence.isEmpty() ? QKeyCombination() : sequence[0];
}

void CCaptureSettingsDlg::SetDelay(int seconds) {
    m_delay->setValue(seconds);
}

int CCaptureSettingsDlg::Delay() const {
    return m_delay->value();
}
