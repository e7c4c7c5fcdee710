#include "export/dialogfields.h"

#include "platform/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

QLabel* FieldLabel(const QString& text, Qt::Alignment align, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

QLineEdit* DigitsOnlyField(const char* id, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMinimumWidth(110);
    return edit;
}

void LinkSizeField(bool& updating, const QLineEdit* changed, int& changedValue, int base,
                   QLineEdit* other, int& otherValue, int otherBase, SizeFormula formula) {
    if (updating) { // the notification of our own write below
        updating = false;
        return;
    }
    updating = true;
    changedValue = ParseSizeField(changed->text());
    otherValue = LinkedSize(changedValue, base, otherBase, formula);
    other->setText(QString::number(otherValue));
    // A line edit stays silent when it is given the text it has; then no
    // notification comes to clear the flag, so clear it here.
    updating = false;
}

bool ReadIntegerFields(QWidget* dialog, std::initializer_list<std::pair<QLineEdit*, int*>> fields) {
    for (auto [edit, value] : fields) {
        bool ok = false;
        const int v = edit->text().trimmed().toInt(&ok, 10);
        if (!ok) {
            PictraMessageBox(QStringLiteral("整数を入力してください。"), QMessageBox::Ok,
                             QMessageBox::Warning, dialog);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        *value = v;
    }
    return true;
}
