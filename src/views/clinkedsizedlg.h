#pragma once

#include "export/sizefields.h"

#include <QDialog>

class QGridLayout;
class QLineEdit;
class QPushButton;

// The width of the export dialogs' number fields.
inline constexpr int kExportFieldWidth = 110;

// What the export settings dialogs share: OK and Cancel, a picture size in two
// fields that follow each other in the proportion of a base size, and the run
// of the dialog. A derived dialog creates its own fields and the two size
// fields, then calls LinkSizeFields.
class CLinkedSizeDlg : public QDialog {
    Q_OBJECT
public:
    // Fills the fields from the members and puts the focus on OK; then runs the
    // dialog. Returns QDialog::Accepted for OK.
    int DoModal();
    // Fills the size fields from the members (the size handlers run and write
    // back the same numbers while the size is the base size), clears
    // m_updating and puts the focus on OK. A derived dialog fills its own
    // fields first. DoModal calls it; tests call it to show the dialog.
    virtual bool OnInitDialog();
    // Reads the fields into the members; a field that holds no integer shows
    // the standard prompt, takes the focus and gives false.
    virtual bool DoDataExchange() = 0;

    void accept() override;

    // Both fields start from this size and keep its proportion.
    void SetBaseSize(int width, int height) {
        m_width = m_baseWidth = width;
        m_height = m_baseHeight = height;
    }

    int m_baseWidth = 0;
    int m_baseHeight = 0;
    bool m_updating = false;
    int m_width = 0;
    int m_height = 0;

public slots:
    void OnEnUpdateWidth();
    void OnEnUpdateHeight();

protected:
    // Names and titles the dialog and creates OK and Cancel.
    CLinkedSizeDlg(const QString& id, const QString& title, SizeFormula formula, QWidget* parent);

    // Lays the dialog out: the grid, whose rows 1 and 2 this fills with the
    // size fields and their labels, then a gap, then OK and Cancel, in a
    // fixed frame (FixDialogFrame).
    void LayOutWithSizeRows(QGridLayout* grid, const QString& widthLabel,
                            const QString& heightLabel);
    // Makes m_widthEdit and m_heightEdit follow each other.
    void LinkSizeFields();
    // Reads m_widthEdit, then m_heightEdit, into the members.
    bool ExchangeSizeFields();

    QPushButton* m_ok;
    QPushButton* m_cancel;
    QLineEdit* m_widthEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;

private:
    // A size field's change: unless this is the echo of the handler's own
    // write (m_updating set, which is then cleared), reads the changed field
    // into its member, sets the other member in proportion to the base size
    // and writes it into the other field.
    void follow(const QLineEdit* changed, int& changedValue, int base, QLineEdit* other,
                int& otherValue, int otherBase);

    const SizeFormula m_formula;
};

// Runs a settings dialog, or lets a test's hook answer it instead; true for OK.
template <class Dialog> bool AskSettings(Dialog& dialog, bool (*hook)(Dialog&)) {
    if (hook)
        return hook(dialog);
    return dialog.DoModal() == QDialog::Accepted;
}
