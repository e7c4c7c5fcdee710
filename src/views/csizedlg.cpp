#include "views/csizedlg.h"

#include "capture/targetsize.h"
#include "data/cdata.h"
#include "platform/dialogframe.h"
#include "platform/intfield.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSizeDlg::CSizeDlg(QWidget* parent) : QDialog(parent) {
    SetUpDialogFrame(this, QString::number(IDD),
                     QCoreApplication::translate("CSizeDlg", "キャプチャするウィンドウの幅高さ"));
    const OkCancelButtons buttons = AddOkCancelButtons(this);
    m_ok = buttons.ok;
    m_widthEdit = DigitsOnlyField(IDC_WIDTH, 120, this);
    m_heightEdit = DigitsOnlyField(IDC_HEIGHT, 120, this);
    auto* warning =
        new QLabel(QCoreApplication::translate(
                       "CSizeDlg", "ターゲットのウィンドウを最大化も最小化もしないでください。"),
                   this);
    warning->setWordWrap(true);
    m_fit = new QPushButton(
        QCoreApplication::translate("CSizeDlg", "リストで選択中の画像の幅高さに合わせる"), this);
    m_fit->setObjectName(QString::number(IDC_FIT));
    m_fit->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(FieldLabel(QCoreApplication::translate("CSizeDlg", "幅"), Qt::AlignRight, this),
                    0, 0);
    grid->addWidget(m_widthEdit, 0, 1);
    grid->addWidget(
        FieldLabel(QCoreApplication::translate("CSizeDlg", "高さ"), Qt::AlignRight, this), 1, 0);
    grid->addWidget(m_heightEdit, 1, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addLayout(grid);
    layout->addWidget(m_fit);
    layout->addSpacing(8);
    layout->addLayout(OkCancelRow(buttons));
    FixDialogFrame(this, layout);

    // The template order is the tab order: OK, Cancel, width, height, fit.
    SetTabChain({m_ok, buttons.cancel, m_widthEdit, m_heightEdit, m_fit});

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
    // A size the target cannot take would leave no target, or pages without
    // pictures: say so, and let the user enter another.
    if (const QString problem = TargetSizeProblem(width, height); !problem.isEmpty()) {
        PictraMessageBox(QCoreApplication::translate("CSizeDlg", "%1 x %2 の大きさは使えません。")
                                 .arg(width)
                                 .arg(height) +
                             problem,
                         QMessageBox::Ok, QMessageBox::Warning, this);
        // The field at fault takes the focus; the width when both are.
        const bool heightAtFault =
            TargetSizeProblem(width, 1).isEmpty() && !TargetSizeProblem(1, height).isEmpty();
        QLineEdit* field = heightAtFault ? m_heightEdit : m_widthEdit;
        field->setFocus();
        field->selectAll();
        return false;
    }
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
