#pragma once

#include <QString>

// Path operations that take both "\" and "/" as separators.

// What follows the last "." of the file name; empty when there is none.
void GetPathExtension(QString& out, const QString& path);
// The file name up to its last "."; fails for an empty path or a name with
// nothing before its last "." (".pictra").
bool GetPathBaseName(QString& out, const QString& path);
// Everything up to the last separator, ending in a separator; fails when the
// path has none. The separator added is "/".
bool GetPathFolder(QString& out, const QString& path);
