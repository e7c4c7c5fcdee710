#include "views/cmoviedlg.h"

#include "platform/dialogframe.h"
#include "platform/intfield.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The other size follows product first, then the division; a base of 0 or
// less keeps the other base.
CMovieDlg::CMovieDlg(QWidget* parent)
    : CLinkedSizeDlg(QStringLiteral("314"),
                     QCoreApplication::translate("CMovieDlg", "AVIムービーファイルに書き出し"),
                     SizeFormula::ProductFirst, parent) {
    m_secondsEdit = DigitsOnlyField(1004, kExportFieldWidth, this);
    m_widthEdit = DigitsOnlyField(1005, kExportFieldWidth, this);
    m_heightEdit = DigitsOnlyField(1006, kExportFieldWidth, this);

    auto* grid = new QGridLayout;
    grid->addWidget(
        FieldLabel(QCoreApplication::translate("CMovieDlg", "1コマ"), Qt::AlignRight, this), 0, 0);
    grid->addWidget(m_secondsEdit, 0, 1);
    grid->addWidget(FieldLabel(QCoreApplication::translate("CMovieDlg", "秒"), Qt::AlignLeft, this),
                    0, 2);
    LayOutWithSizeRows(grid, QCoreApplication::translate("CMovieDlg", "ムービーの幅"),
                       QCoreApplication::translate("CMovieDlg", "ムービーの高さ"));

    // The template order is the tab order: OK, Cancel, seconds, width, height.
    SetTabChain({m_ok, m_cancel, m_secondsEdit, m_widthEdit, m_heightEdit});
    LinkSizeFields();
}

bool CMovieDlg::OnInitDialog() {
    m_secondsEdit->setText(QString::number(m_frameSeconds));
    return CLinkedSizeDlg::OnInitDialog();
}

bool CMovieDlg::DoDataExchange() {
    return ExchangeIntField(m_secondsEdit, m_frameSeconds, this) && ExchangeSizeFields();
}
