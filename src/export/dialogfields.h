#pragma once

#include "export/sizefields.h"

#include <QString>

#include <initializer_list>
#include <utility>

class QLabel;
class QLineEdit;
class QWidget;

// Pieces the export dialogs share: their fields and the linked size fields.

// A label beside a field, aligned as the template has it.
QLabel* FieldLabel(const QString& text, Qt::Alignment align, QWidget* parent);
// A field that takes digits only, named by its control id.
QLineEdit* DigitsOnlyField(const char* id, QWidget* parent);

// What a size field's change notification does: unless this is the echo of
// the handler's own write (updating set, which is then cleared), reads the
// changed field into changedValue, sets otherValue in proportion to the base
// size by formula and writes it into the other field.
void LinkSizeField(bool& updating, const QLineEdit* changed, int& changedValue, int base,
                   QLineEdit* other, int& otherValue, int otherBase, SizeFormula formula);

// Reads each field as a decimal integer into its member, as the dialogs do
// on OK. A field that holds none shows the standard prompt, takes the focus
// and gives false; members of the fields before it have been set.
bool ReadIntegerFields(QWidget* dialog, std::initializer_list<std::pair<QLineEdit*, int*>> fields);
