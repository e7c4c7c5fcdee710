#pragma once

#include "export/sizefields.h"

class QLineEdit;

// The linked size fields of the export dialogs.

// The width of the export dialogs' number fields.
inline constexpr int kExportFieldWidth = 110;

// What a size field's change notification does: unless this is the echo of
// the handler's own write (updating set, which is then cleared), reads the
// changed field into changedValue, sets otherValue in proportion to the base
// size by formula and writes it into the other field.
void LinkSizeField(bool& updating, const QLineEdit* changed, int& changedValue, int base,
                   QLineEdit* other, int& otherValue, int otherBase, SizeFormula formula);
