#include "capture/csizedlg.h"

#include "capture/targetsize.h"
#include "data/cdata.h"
#include "platform/intfield.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* RightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* SizeEdit(int id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    MakeDigitsOnly(edit);
    edit->setMinimumWidth(120);
    return edit;
}
} // namespace

CSizeDlg::CSizeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("キャプチャするウィンドウの幅高さ"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("1"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("2"));
    m_widthEdit = SizeEdit(IDC_WIDTH, this);
    m_heightEdit = SizeEdit(IDC_HEIGHT, this);
    auto* warning = new QLabel(
        QStringLiteral("ターゲットのウィンドウを最大化も最小化もしないでください。"), this);
    warning->setWordWrap(true);
    m_fit = new QPushButton(QStringLiteral("リストで選択中の画像の幅高さに合わせる"), this);
    m_fit->setObjectName(QString::number(IDC_FIT));
    m_fit->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(RightLabel(QStringLiteral("幅"), this), 0, 0);
    grid->addWidget(m_widthEdit, 0, 1);
    grid->addWidget(RightLabel(QStringLiteral("高さ"), this), 1, 0);
    grid->addWidget(m_heightEdit, 1, 1);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addLayout(grid);
    layout->addWidget(m_fit);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // The template order is the tab order: OK, Cancel, width, height, fit.
    setTabOrder(m_ok, cancel);
    setTabOrder(cancel, m_widthEdit);
    setTabOrder(m_widthEdit, m_heightEdit);
    setTabOrder(m_heightEdit, m_fit);

    connect(m_ok, &QPushButton::clicked, this, &CSizeDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSizeDlg::reject);
    connect(m_fit, &QPushButton::clicked, this, &CSizeDlg::OnFitSelectedImage);
}

int CSizeDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool CSizeDlg::OnInitDialog() {
    m_widthEdit->setText(QString::number(m_nWidth));
    m_heightEdit->setText(QString::number(m_nHeight));
    m_fit->setEnabled(theData.HasSelection());
    m_ok->setFocus();
    return true;
}

bool CSizeDlg::DoDataExchange() {
    int32_t width = m_nWidth, height = m_nHeight;
    if (!ExchangeIntField(m_widthEdit, width, this) ||
        !ExchangeIntField(m_heightEdit, height, this))
        return false;
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void CSizeDlg::OnFitSelectedImage() {
    if (const auto size = SelectedPageImageSize(theData)) {
        m_widthEdit->setText(QString::number(size->width()));
        m_heightEdit->setText(QString::number(size->height()));
    }
}

void CSizeDlg::accept() {
    if (DoDataExchange())
        QDialog::accept();
}
