#include "views/ccompressordlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
CompressorChoiceHook g_hook = nullptr;
}

CCompressorDlg::CCompressorDlg(const MovieCompressor& preset, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("CCompressorDlg", "ビデオの圧縮"));
    m_compressor = new QComboBox(this);
    m_compressor->setObjectName(QStringLiteral("compressor"));
    m_compressor->addItem(QCoreApplication::translate("CCompressorDlg", "全フレーム (非圧縮)"),
                          int(AviCodec::Dib));
    m_compressor->addItem(QStringLiteral("Motion JPEG"), int(AviCodec::Mjpg));
    m_compressor->setCurrentIndex(preset.codec == AviCodec::Mjpg ? 1 : 0);
    m_quality = new QSpinBox(this);
    m_quality->setObjectName(QStringLiteral("quality"));
    m_quality->setRange(0, 100);
    m_quality->setValue(preset.quality >= 0 ? preset.quality : kDefaultMjpgQuality);
    m_qualityLabel =
        new QLabel(QCoreApplication::translate("CCompressorDlg", "圧縮の品質(&Q):"), this);
    m_qualityLabel->setBuddy(m_quality);

    auto* form = new QFormLayout;
    auto* compressorLabel =
        new QLabel(QCoreApplication::translate("CCompressorDlg", "圧縮プログラム(&C):"), this);
    compressorLabel->setBuddy(m_compressor);
    form->addRow(compressorLabel, m_compressor);
    form->addRow(m_qualityLabel, m_quality);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("CCompressorDlg", "キャンセル"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_compressor, &QComboBox::currentIndexChanged, this, &CCompressorDlg::UpdateQuality);
    UpdateQuality();
}

void CCompressorDlg::UpdateQuality() {
    // Uncompressed frames have no quality to set.
    const bool mjpg = Choice().codec == AviCodec::Mjpg;
    m_quality->setEnabled(mjpg);
    m_qualityLabel->setEnabled(mjpg);
}

MovieCompressor CCompressorDlg::Choice() const {
    MovieCompressor c;
    c.codec = AviCodec(m_compressor->currentData().toInt());
    c.quality = c.codec == AviCodec::Mjpg ? m_quality->value() : -1;
    return c;
}

bool ChooseCompressor(QWidget* owner, MovieCompressor& choice) {
    if (g_hook)
        return g_hook(choice);
    CCompressorDlg dialog(choice, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}

CompressorChoiceHook SetCompressorChoiceHook(CompressorChoiceHook hook) {
    const CompressorChoiceHook previous = g_hook;
    g_hook = hook;
    return previous;
}
