#include "export/cexportdlg.h"

#include "export/dialogfields.h"
#include "platform/dialogframe.h"
#include "platform/intfield.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CExportDlg::CExportDlg(QWidget* parent) : QDialog(parent) {
    SetUpDialogFrame(this, QStringLiteral("313"), QStringLiteral("書出し設定"));
    const OkCancelButtons buttons = AddOkCancelButtons(this);
    m_ok = buttons.ok;
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("1001"));
    m_titleEdit->setMinimumWidth(320);
    m_widthEdit = DigitsOnlyField(1002, kExportFieldWidth, this);
    m_heightEdit = DigitsOnlyField(1003, kExportFieldWidth, this);

    auto* grid = new QGridLayout;
    grid->addWidget(FieldLabel(QStringLiteral("HTMLタイトル"), Qt::AlignRight, this), 0, 0);
    grid->addWidget(m_titleEdit, 0, 1, 1, 2);
    grid->addWidget(FieldLabel(QStringLiteral("画像の幅"), Qt::AlignRight, this), 1, 0);
    grid->addWidget(m_widthEdit, 1, 1);
    grid->addWidget(FieldLabel(QStringLiteral("画像の高さ"), Qt::AlignRight, this), 2, 0);
    grid->addWidget(m_heightEdit, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(OkCancelRow(buttons));
    layout->setSizeConstraint(QLayout::SetFixedSize); // a dialog frame, not a resizable one

    // The template order is the tab order: OK, Cancel, title, width, height.
    SetTabChain({m_ok, buttons.cancel, m_titleEdit, m_widthEdit, m_heightEdit});

    // textChanged comes for typing and for the program's own setText alike.
    connect(m_widthEdit, &QLineEdit::textChanged, this, &CExportDlg::OnEnUpdateWidth);
    connect(m_heightEdit, &QLineEdit::textChanged, this, &CExportDlg::OnEnUpdateHeight);
}

int CExportDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool CExportDlg::OnInitDialog() {
    m_titleEdit->setText(m_title);
    m_widthEdit->setText(QString::number(m_width));
    m_heightEdit->setText(QString::number(m_height));
    m_updating = false;
    m_ok->setFocus();
    return true;
}

void CExportDlg::OnEnUpdateWidth() {
    LinkSizeField(m_updating, m_widthEdit, m_width, m_baseWidth, m_heightEdit, m_height,
                  m_baseHeight, SizeFormula::RatioFirst);
}

void CExportDlg::OnEnUpdateHeight() {
    LinkSizeField(m_updating, m_heightEdit, m_height, m_baseHeight, m_widthEdit, m_width,
                  m_baseWidth, SizeFormula::RatioFirst);
}

bool CExportDlg::DoDataExchange() {
    if (!ExchangeIntField(m_widthEdit, m_width, this) ||
        !ExchangeIntField(m_heightEdit, m_height, this))
        return false;
    m_title = m_titleEdit->text();
    return true;
}

void CExportDlg::accept() {
    if (DoDataExchange())
        QDialog::accept();
}
