#include "export/dialogfields.h"

#include <QLineEdit>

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
