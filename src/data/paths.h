#pragma once

#include <QString>

// Path operations on the file system's paths, where "/" alone separates
// folders: "\" is part of a name.

// What follows the last "." of the file name; empty when there is none.
void GetPathExtension(QString& out, const QString& path);
// The file name up to its last "."; fails for an empty path or a name with
// nothing before its last "." (".pictra").
bool GetPathBaseName(QString& out, const QString& path);
// Everything up to the last "/", ending in "/"; fails when the path has none.
bool GetPathFolder(QString& out, const QString& path);
