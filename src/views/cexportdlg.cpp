#include "views/cexportdlg.h"

#include "platform/dialogframe.h"
#include "platform/intfield.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CExportDlg::CExportDlg(QWidget* parent)
    : CLinkedSizeDlg(QStringLiteral("313"), QCoreApplication::translate("CExportDlg", "書出し設定"),
                     SizeFormula::RatioFirst, parent) {
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("1001"));
    m_titleEdit->setMinimumWidth(320);
    m_widthEdit = DigitsOnlyField(1002, kExportFieldWidth, this);
    m_heightEdit = DigitsOnlyField(1003, kExportFieldWidth, this);

    auto* grid = new QGridLayout;
    grid->addWidget(
        FieldLabel(QCoreApplication::translate("CExportDlg", "HTMLタイトル"), Qt::AlignRight, this),
        0, 0);
    grid->addWidget(m_titleEdit, 0, 1, 1, 2);
    LayOutWithSizeRows(grid, QCoreApplication::translate("CExportDlg", "画像の幅"),
                       QCoreApplication::translate("CExportDlg", "画像の高さ"));

    // The template order is the tab order: OK, Cancel, title, width, height.
    SetTabChain({m_ok, m_cancel, m_titleEdit, m_widthEdit, m_heightEdit});
    LinkSizeFields();
}

bool CExportDlg::OnInitDialog() {
    m_titleEdit->setText(m_title);
    return CLinkedSizeDlg::OnInitDialog();
}

bool CExportDlg::DoDataExchange() {
    if (!ExchangeSizeFields())
        return false;
    m_title = m_titleEdit->text();
    return true;
}
