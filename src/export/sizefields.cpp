#include "export/sizefields.h"

#include <climits>

namespace {
// Truncates toward zero, then adds one for a fraction of 0.5 or more; clamps
// to the int range first so that no conversion overflows.
int roundHalfUp(float value) {
    if (!(value == value)) // NaN cannot occur with finite inputs, but stay defined
        return 0;
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    int result = int(value);
    if (value - float(result) >= 0.5f)
        ++result;
    return result;
}
} // namespace

int LinkedSize(int value, int base, int otherBase, SizeFormula formula) {
    switch (formula) {
    case SizeFormula::RatioFirst: {
        const float ratio = base > 0 ? float(value) / float(base) : 1.0f;
        return roundHalfUp(float(otherBase) * ratio);
    }
    case SizeFormula::ProductFirst: {
        if (base <= 0)
            return otherBase;
        const float product = float(otherBase) * float(value);
        return roundHalfUp(product / float(base));
    }
    }
    return otherBase;
}

int ParseSizeField(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // atol skips what isspace takes: space, \t, \n, \v, \f, \r.
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (value <= 1LL << 32)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}
