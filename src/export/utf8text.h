#pragma once

#include <QByteArray>
#include <QString>

// Text to UTF-8 for the exported page. The destination is emptied first; false
// when the source is missing or empty, or when it converts to nothing.

// The source in code page 932, zero-terminated; may be null.
bool ConvertToUtf8(const char* source, QByteArray& dest);
// The source as the program holds its texts.
bool ConvertToUtf8(const QString& source, QByteArray& dest);
