#pragma once

#include <QString>

// The arithmetic behind the linked width and height fields of the export
// dialogs: when one field changes, the other follows in the proportion of a
// base size. Everything is computed in single precision, as the dialogs always
// have, so that the halfway cases round the same way every time.

enum class SizeFormula {
    // ratio = value / base, rounded to float; result = otherBase * ratio.
    // A base of 0 or less gives the ratio 1.0. (HTML export dialog.)
    RatioFirst,
    // product = otherBase * value, rounded to float; result = product / base.
    // A base of 0 or less keeps otherBase. (Movie dialog.)
    ProductFirst,
};

// The size for the other field when a field reads `value`: `base` is the base
// size of the field that changed, `otherBase` the base of the one to update.
// The float result is truncated toward zero and then raised by one when the
// fraction left is 0.5 or more; values beyond the int range are clamped.
int LinkedSize(int value, int base, int otherBase, SizeFormula formula);

// A field's text read as a decimal integer the way atol reads it: leading white
// space, an optional sign, then digits up to the first other character; no
// digits gives 0. Values beyond the int range are clamped.
int ParseSizeField(const QString& text);
