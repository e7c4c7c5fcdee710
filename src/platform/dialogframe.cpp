#include "platform/dialogframe.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

void SetUpDialogFrame(QDialog* dialog, const QString& id, const QString& title) {
    dialog->setObjectName(id);
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint);
}

void FixDialogFrame(QDialog* dialog, QBoxLayout* layout) {
    // Title bars use a bold font, often larger than the dialog's; beside the
    // title stand an icon and a few buttons about a line high each.
    QFont title = dialog->font();
    title.setPointSizeF(title.pointSizeF() * 1.25);
    title.setBold(true);
    const QFontMetrics metrics(title);
    layout->addStrut(metrics.horizontalAdvance(dialog->windowTitle()) + 5 * metrics.height());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

OkCancelButtons AddOkCancelButtons(QDialog* dialog) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel =
        new QPushButton(QCoreApplication::translate("DialogButtons", "キャンセル"), dialog);
    cancel->setObjectName(QStringLiteral("2"));
    // Member pointers to the virtual slots, so the dialog's own accept runs.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}

QHBoxLayout* OkCancelRow(const OkCancelButtons& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    return row;
}

QLabel* FieldLabel(const QString& text, Qt::Alignment align, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

void SetTabChain(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}
