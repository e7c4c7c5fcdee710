#pragma once

#include <QString>

#include <initializer_list>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// What the small settings dialogs have in common around their own fields.

// Names the dialog by its template id, titles it and gives it a plain dialog
// frame: title bar, system menu and close button.
void SetUpDialogFrame(QDialog* dialog, const QString& id, const QString& title);

// Fixes the dialog at the size of its layout, as a dialog frame is: never
// resized or maximized, and wide enough for the window manager to show the
// whole title beside its buttons. Called once the layout holds every control.
void FixDialogFrame(QDialog* dialog, QBoxLayout* layout);

// OK (id "1", the default button) and Cancel (id "2"), wired to the dialog's
// accept and reject, so that an override of accept reads the fields first.
struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
OkCancelButtons AddOkCancelButtons(QDialog* dialog);
// The row that holds them, pushed to the right.
QHBoxLayout* OkCancelRow(const OkCancelButtons& buttons);

// A label beside a field, aligned as the template has it.
QLabel* FieldLabel(const QString& text, Qt::Alignment align, QWidget* parent);

// Makes the tab order the order of the list.
void SetTabChain(std::initializer_list<QWidget*> widgets);
