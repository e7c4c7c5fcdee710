#include "export/cexportdlg.h"

#include "export/dialogfields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CExportDlg::CExportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("313"));
    setWindowTitle(QStringLiteral("書出し設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("1"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("2"));
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("1001"));
    m_titleEdit->setMinimumWidth(320);
    m_widthEdit = DigitsOnlyField("1002", this);
    m_heightEdit = DigitsOnlyField("1003", this);

    auto* grid = new QGridLayout;
    grid->addWidget(FieldLabel(QStringLiteral("HTMLタイトル"), Qt::AlignRight, this), 0, 0);
    grid->addWidget(m_titleEdit, 0, 1, 1, 2);
    grid->addWidget(FieldLabel(QStringLiteral("画像の幅"), Qt::AlignRight, this), 1, 0);
    grid->addWidget(m_widthEdit, 1, 1);
    grid->addWidget(FieldLabel(QStringLiteral("画像の高さ"), Qt::AlignRight, this), 2, 0);
    grid->addWidget(m_heightEdit, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a dialog frame, not a resizable one

    // The template order is the tab order: OK, Cancel, title, width, height.
    setTabOrder(m_ok, cancel);
    setTabOrder(cancel, m_titleEdit);
    setTabOrder(m_titleEdit, m_widthEdit);
    setTabOrder(m_widthEdit, m_heightEdit);

    connect(m_ok, &QPushButton::clicked, this, &CExportDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CExportDlg::reject);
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
    if (!ReadIntegerFields(this, {{m_widthEdit, &m_width}, {m_heightEdit, &m_height}}))
        return false;
    m_title = m_titleEdit->text();
    return true;
}

void CExportDlg::accept() {
    if (DoDataExchange())
        QDialog::accept();
}
