#include "export/cmoviedlg.h"

#include "export/dialogfields.h"
#include "platform/dialogframe.h"
#include "platform/intfield.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CMovieDlg::CMovieDlg(QWidget* parent) : QDialog(parent) {
    SetUpDialogFrame(this, QStringLiteral("314"), QStringLiteral("AVIムービーファイルに書き出し"));
    const OkCancelButtons buttons = AddOkCancelButtons(this);
    m_ok = buttons.ok;
    m_secondsEdit = DigitsOnlyField(1004, kExportFieldWidth, this);
    m_widthEdit = DigitsOnlyField(1005, kExportFieldWidth, this);
    m_heightEdit = DigitsOnlyField(1006, kExportFieldWidth, this);

    auto* grid = new QGridLayout;
    grid->addWidget(FieldLabel(QStringLiteral("1コマ"), Qt::AlignRight, this), 0, 0);
    grid->addWidget(m_secondsEdit, 0, 1);
    grid->addWidget(FieldLabel(QStringLiteral("秒"), Qt::AlignLeft, this), 0, 2);
    grid->addWidget(FieldLabel(QStringLiteral("ムービーの幅"), Qt::AlignRight, this), 1, 0);
    grid->addWidget(m_widthEdit, 1, 1);
    grid->addWidget(FieldLabel(QStringLiteral("ムービーの高さ"), Qt::AlignRight, this), 2, 0);
    grid->addWidget(m_heightEdit, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(OkCancelRow(buttons));

    // The template order is the tab order: OK, Cancel, seconds, width, height.
    SetTabChain({m_ok, buttons.cancel, m_secondsEdit, m_widthEdit, m_heightEdit});

    // textChanged comes for typing and for the program's own setText alike.
    connect(m_widthEdit, &QLineEdit::textChanged, this, &CMovieDlg::OnEnUpdateWidth);
    connect(m_heightEdit, &QLineEdit::textChanged, this, &CMovieDlg::OnEnUpdateHeight);
}

int CMovieDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool CMovieDlg::OnInitDialog() {
    m_secondsEdit->setText(QString::number(m_frameSeconds));
    m_widthEdit->setText(QString::number(m_width));
    m_heightEdit->setText(QString::number(m_height));
    m_updating = false;
    m_ok->setFocus();
    return true;
}

void CMovieDlg::OnEnUpdateWidth() {
    // Product first, then the division; a base of 0 or less keeps the other base.
    LinkSizeField(m_updating, m_widthEdit, m_width, m_baseWidth, m_heightEdit, m_height,
                  m_baseHeight, SizeFormula::ProductFirst);
}

void CMovieDlg::OnEnUpdateHeight() {
    LinkSizeField(m_updating, m_heightEdit, m_height, m_baseHeight, m_widthEdit, m_width,
                  m_baseWidth, SizeFormula::ProductFirst);
}

bool CMovieDlg::DoDataExchange() {
    return ExchangeIntField(m_secondsEdit, m_frameSeconds, this) &&
           ExchangeIntField(m_widthEdit, m_width, this) &&
           ExchangeIntField(m_heightEdit, m_height, this);
}

void CMovieDlg::accept() {
    if (DoDataExchange())
        QDialog::accept();
}
