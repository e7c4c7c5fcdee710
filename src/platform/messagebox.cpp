#include "platform/messagebox.h"

namespace {
MessageBoxHook g_hook = nullptr;
}

QMessageBox::StandardButton PictraMessageBox(const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::Icon icon, QWidget* parent,
                                             const QString& caption) {
    if (g_hook)
        return g_hook(text, buttons, caption);
    QMessageBox box(icon, caption, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook previous = g_hook;
    g_hook = hook;
    return previous;
}
