#include "data/paths.h"

// Paths are QStrings: a character is never half of a double-byte character.
// Only "/" separates folders; "\" is an ordinary character of a file name.
namespace {
bool isSeparator(QChar c) {
    return c == u'/';
}

qsizetype lastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return i;
    return -1;
}
} // namespace

void GetPathExtension(QString& out, const QString& path) {
    out.clear();
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path[i]))
            return;
        if (path[i] == u'.') {
            out = path.mid(i + 1);
            return;
        }
    }
}

bool GetPathBaseName(QString& out, const QString& path) {
    if (path.isEmpty())
        return false;
    const QString name = path.mid(lastSeparator(path) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot == 0 || name.isEmpty())
        return false;
    out = dot < 0 ? name : name.left(dot);
    return true;
}

bool GetPathFolder(QString& out, const QString& path) {
    const qsizetype sep = lastSeparator(path);
    if (sep < 0)
        return false;
    out = path.left(sep);
    if (out.isEmpty() || !isSeparator(out.back()))
        out += u'/';
    return true;
}
