#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;
class QWidget;

// A dialog's integer field as OK reads it: optional white space around an
// optionally signed decimal number that fits 32 bits; anything else is none.
std::optional<int32_t> ParseIntField(const QString& text);

// A field named by its control id that takes digits only as typed or pasted.
QLineEdit* DigitsOnlyField(int id, int minimumWidth, QWidget* parent);

// Reads the edit into value. An edit that holds no integer shows the prompt
// "整数を入力してください。" over the dialog, takes the focus with its text
// selected and gives false; value is then left as it was.
bool ExchangeIntField(QLineEdit* edit, int32_t& value, QWidget* dialog);
