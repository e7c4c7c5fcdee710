#include "export/utf8text.h"

#include "platform/codepage.h"

bool ConvertToUtf8(const QString& source, QByteArray& dest) {
    dest.clear();
    if (source.isEmpty())
        return false;
    dest = source.toUtf8();
    return !dest.isEmpty();
}

bool ConvertToUtf8(const char* source, QByteArray& dest) {
    dest.clear();
    if (!source || !*source)
        return false;
    return ConvertToUtf8(FromCp932(QByteArray(source)), dest);
}
