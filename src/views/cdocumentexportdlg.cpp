#include "views/cdocumentexportdlg.h"

#include "platform/dialogframe.h"
#include "platform/intfield.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDocumentExportDlg::CDocumentExportDlg(bool withPaper, QWidget* parent)
    : CLinkedSizeDlg(QStringLiteral("documentExport"),
                     QCoreApplication::translate("CDocumentExportDlg", "書出し設定"),
                     SizeFormula::RatioFirst, parent) {
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("title"));
    m_titleEdit->setMinimumWidth(320);
    m_widthEdit = DigitsOnlyField(1002, kExportFieldWidth, this);
    m_widthEdit->setObjectName(QStringLiteral("width"));
    m_heightEdit = DigitsOnlyField(1003, kExportFieldWidth, this);
    m_heightEdit->setObjectName(QStringLiteral("height"));

    auto* grid = new QGridLayout;
    grid->addWidget(FieldLabel(QCoreApplication::translate("CDocumentExportDlg", "タイトル"),
                               Qt::AlignRight, this),
                    0, 0);
    grid->addWidget(m_titleEdit, 0, 1, 1, 2);
    if (withPaper) {
        m_paperBox = new QComboBox(this);
        m_paperBox->setObjectName(QStringLiteral("paper"));
        m_paperBox->addItem(QStringLiteral("A4"), int(PaperSize::A4));
        m_paperBox->addItem(QStringLiteral("Letter"), int(PaperSize::Letter));
        grid->addWidget(FieldLabel(QCoreApplication::translate("CDocumentExportDlg", "用紙"),
                                   Qt::AlignRight, this),
                        3, 0);
        grid->addWidget(m_paperBox, 3, 1);
    }
    LayOutWithSizeRows(grid, QCoreApplication::translate("CDocumentExportDlg", "画像の幅"),
                       QCoreApplication::translate("CDocumentExportDlg", "画像の高さ"));
    if (m_paperBox)
        SetTabChain({m_ok, m_cancel, m_titleEdit, m_widthEdit, m_heightEdit, m_paperBox});
    else
        SetTabChain({m_ok, m_cancel, m_titleEdit, m_widthEdit, m_heightEdit});
    LinkSizeFields();
}

bool CDocumentExportDlg::OnInitDialog() {
    m_titleEdit->setText(m_title);
    if (m_paperBox)
        m_paperBox->setCurrentIndex(m_paperBox->findData(int(m_paper)));
    return CLinkedSizeDlg::OnInitDialog();
}

bool CDocumentExportDlg::DoDataExchange() {
    if (!ExchangeSizeFields())
        return false;
    m_title = m_titleEdit->text();
    if (m_paperBox)
        m_paper = PaperSize(m_paperBox->currentData().toInt());
    return true;
}
