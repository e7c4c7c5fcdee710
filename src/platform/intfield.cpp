#include "platform/intfield.h"

#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpressionValidator>

std::optional<int32_t> ParseIntField(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QLineEdit* DigitsOnlyField(int id, int minimumWidth, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMinimumWidth(minimumWidth);
    return edit;
}

bool ExchangeIntField(QLineEdit* edit, int32_t& value, QWidget* dialog) {
    if (const auto parsed = ParseIntField(edit->text())) {
        value = *parsed;
        return true;
    }
    PictraMessageBox(QCoreApplication::translate("IntField", "整数を入力してください。"),
                     QMessageBox::Ok, QMessageBox::Warning, dialog);
    edit->setFocus();
    edit->selectAll();
    return false;
}
