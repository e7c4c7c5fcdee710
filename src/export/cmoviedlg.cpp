#include "export/cmoviedlg.h"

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
QLabel* label(const QString& text, Qt::Alignment align, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// A field that takes digits only.
QLineEdit* numberEdit(const char* id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMinimumWidth(110);
    return edit;
}
} // namespace

CMovieDlg::CMovieDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("314"));
    setWindowTitle(QStringLiteral("AVIムービーファイルに書き出し"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("1"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("2"));
    m_secondsEdit = numberEdit("1004", this);
    m_widthEdit = numberEdit("1005", this);
    m_heightEdit = numberEdit("1006", this);

    auto* grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("1コマ"), Qt::AlignRight, this), 0, 0);
    grid->addWidget(m_secondsEdit, 0, 1);
    grid->addWidget(label(QStringLiteral("秒"), Qt::AlignLeft, this), 0, 2);
    grid->addWidget(label(QStringLiteral("ムービーの幅"), Qt::AlignRight, this), 1, 0);
    grid->addWidget(m_widthEdit, 1, 1);
    grid->addWidget(label(QStringLiteral("ムービーの高さ"), Qt::AlignRight, this), 2, 0);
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

    // The template order is the tab order: OK, Cancel, seconds, width, height.
    setTabOrder(m_ok, cancel);
    setTabOrder(cancel, m_secondsEdit);
    setTabOrder(m_secondsEdit, m_widthEdit);
    setTabOrder(m_widthEdit, m_heightEdit);

    connect(m_ok, &QPushButton::clicked, this, &CMovieDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CMovieDlg::reject);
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
    LinkField(m_widthEdit, m_width, m_baseWidth, m_heightEdit, m_height, m_baseHeight);
}

void CMovieDlg::OnEnUpdateHeight() {
    LinkField(m_heightEdit, m_height, m_baseHeight, m_widthEdit, m_width, m_baseWidth);
}

void CMovieDlg::LinkField(QLineEdit* changed, int& changedValue, int base, QLineEdit* other,
                          int& otherValue, int otherBase) {
    if (m_updating) { // the notification of our own write below
        m_updating = false;
        return;
    }
    m_updating = true;
    changedValue = ParseSizeField(changed->text());
    // Product first, then the division; a base of 0 or less keeps otherBase.
    otherValue = LinkedSize(changedValue, base, otherBase, SizeFormula::ProductFirst);
    other->setText(QString::number(otherValue));
    // A line edit stays silent when it is given the text it has; then no
    // notification comes to clear the flag, so clear it here.
    m_updating = false;
}

bool CMovieDlg::DoDataExchange() {
    for (auto [edit, value] : {std::pair{m_secondsEdit, &m_frameSeconds},
                               {m_widthEdit, &m_width},
                               {m_heightEdit, &m_height}}) {
        bool ok = false;
        const int v = edit->text().trimmed().toInt(&ok, 10);
        if (!ok) {
            PictraMessageBox(QStringLiteral("整数を入力してください。"), QMessageBox::Ok,
                             QMessageBox::Warning, this);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        *value = v;
    }
    return true;
}

void CMovieDlg::accept() {
    if (DoDataExchange())
        QDialog::accept();
}
