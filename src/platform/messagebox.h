#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The program's message box: captioned "Pictra", returns the button pressed.
// Tests may replace what it does (see SetMessageBoxHook) so that no modal box
// blocks them; the hook sees the text and the buttons and returns the answer.
QMessageBox::StandardButton PictraMessageBox(
    const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::Icon icon = QMessageBox::Warning, QWidget* parent = nullptr,
    const QString& caption = QStringLiteral("Pictra"));

using MessageBoxHook = QMessageBox::StandardButton (*)(const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       const QString& caption);
// Installs a hook (nullptr restores the real box); returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
