#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Code page 932 (Shift_JIS as Windows has it), through iconv.

// The text's code-page-932 bytes, or nothing when the code page cannot hold the
// text exactly (a character it lacks, or one it would fold into another).
std::optional<QByteArray> ToCp932(const QString& text);
// Like ToCp932, but characters that do not fit become "?": for byte counts.
QByteArray ToCp932Lossy(const QString& text);
// Decodes code-page-932 bytes; bytes that are no valid character become U+FFFD.
QString FromCp932(const QByteArray& bytes);
// The length of the text in code-page-932 bytes.
qsizetype Cp932Length(const QString& text);
