#pragma once

#include "platform/messagebox.h"

#include <QStringList>

// The texts of the message boxes shown while RecordMessage is the message box
// hook, in order; each box is answered OK.
inline QStringList g_messages;

inline QMessageBox::StandardButton RecordMessage(const QString& text, QMessageBox::StandardButtons,
                                                 const QString&) {
    g_messages << text;
    return QMessageBox::Ok;
}
