#include "views/clinkedsizedlg.h"

#include "platform/dialogframe.h"
#include "platform/intfield.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CLinkedSizeDlg::CLinkedSizeDlg(const QString& id, const QString& title, SizeFormula formula,
                               QWidget* parent)
    : QDialog(parent), m_formula(formula) {
    SetUpDialogFrame(this, id, title);
    const OkCancelButtons buttons = AddOkCancelButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
}

void CLinkedSizeDlg::LayOutWithSizeRows(QGridLayout* grid, const QString& widthLabel,
                                        const QString& heightLabel) {
    grid->addWidget(FieldLabel(widthLabel, Qt::AlignRight, this), 1, 0);
    grid->addWidget(m_widthEdit, 1, 1);
    grid->addWidget(FieldLabel(heightLabel, Qt::AlignRight, this), 2, 0);
    grid->addWidget(m_heightEdit, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(OkCancelRow({m_ok, m_cancel}));
    FixDialogFrame(this, layout);
}

void CLinkedSizeDlg::LinkSizeFields() {
    // textChanged comes for typing and for the program's own setText alike.
    connect(m_widthEdit, &QLineEdit::textChanged, this, &CLinkedSizeDlg::OnEnUpdateWidth);
    connect(m_heightEdit, &QLineEdit::textChanged, this, &CLinkedSizeDlg::OnEnUpdateHeight);
}

int CLinkedSizeDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool CLinkedSizeDlg::OnInitDialog() {
    m_widthEdit->setText(QString::number(m_width));
    m_heightEdit->setText(QString::number(m_height));
    m_updating = false;
    m_ok->setFocus();
    return true;
}

void CLinkedSizeDlg::OnEnUpdateWidth() {
    follow(m_widthEdit, m_width, m_baseWidth, m_heightEdit, m_height, m_baseHeight);
}

void CLinkedSizeDlg::OnEnUpdateHeight() {
    follow(m_heightEdit, m_height, m_baseHeight, m_widthEdit, m_width, m_baseWidth);
}

void CLinkedSizeDlg::follow(const QLineEdit* changed, int& changedValue, int base, QLineEdit* other,
                            int& otherValue, int otherBase) {
    if (m_updating) { // the notification of our own write below
        m_updating = false;
        return;
    }
    m_updating = true;
    changedValue = ParseSizeField(changed->text());
    otherValue = LinkedSize(changedValue, base, otherBase, m_formula);
    other->setText(QString::number(otherValue));
    // A line edit stays silent when it is given the text it has; then no
    // notification comes to clear the flag, so clear it here.
    m_updating = false;
}

bool CLinkedSizeDlg::ExchangeSizeFields() {
    return ExchangeIntField(m_widthEdit, m_width, this) &&
           ExchangeIntField(m_heightEdit, m_height, this);
}

void CLinkedSizeDlg::accept() {
    if (DoDataExchange())
        QDialog::accept();
}
