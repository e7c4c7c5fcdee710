#include "export/cexportdlg.h"

#include "export/sizefields.h"
#include "platform/messagebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
QLabel* rightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* sizeEdit(const char* id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMinimumWidth(110);
    return edit;
}

// An integer field as the dialog reads it on OK: digits that fit an int.
bool readInt(const QLineEdit* edit, int& value) {
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}
} // namespace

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
    m_widthEdit = sizeEdit("1002", this);
    m_heightEdit = sizeEdit("1003", this);

    auto* grid = new QGridLayout;
    grid->addWidget(rightLabel(QStringLiteral("HTMLタイトル"), this), 0, 0);
    grid->addWidget(m_titleEdit, 0, 1, 1, 2);
    grid->addWidget(rightLabel(QStringLiteral("画像の幅"), this), 1, 0);
    grid->addWidget(m_widthEdit, 1, 1);
    grid->addWidget(rightLabel(QStringLiteral("画像の高さ"), this), 2, 0);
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
    LinkField(m_widthEdit, m_width, m_baseWidth, m_heightEdit, m_height, m_baseHeight);
}

void CExportDlg::OnEnUpdateHeight() {
    LinkField(m_heightEdit, m_height, m_baseHeight, m_widthEdit, m_width, m_baseWidth);
}

void CExportDlg::LinkField(QLineEdit* changed, int& changedValue, int base, QLineEdit* other,
                           int& otherValue, int otherBase) {
    if (m_updating) { // the notification of our own write below
        m_updating = false;
        return;
    }
    m_updating = true;
    changedValue = ParseSizeField(changed->text());
    otherValue = LinkedSize(changedValue, base, otherBase, SizeFormula::RatioFirst);
    other->setText(QString::number(otherValue));
    // A line edit stays silent when the text it is given is the text it has;
    // then no notification comes to clear the flag, so clear it here.
    m_updating = false;
}

bool CExportDlg::DoDataExchange() {
    for (auto [edit, value] : {std::pair{m_widthEdit, &m_width}, {m_heightEdit, &m_height}}) {
        if (!readInt(edit, *value)) {
            PictraMessageBox(QStringLiteral("整数を入力してください。"), QMessageBox::Ok,
                             QMessageBox::Warning, this);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    m_title = m_titleEdit->text();
    return true;
}

void CExportDlg::accept() {
    if (DoDataExchange())
        QDialog::accept();
}
