#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The HTML export settings (dialog 313 "書出し設定"): the page title and the
// picture size, whose two fields keep the proportion of the base size.
// Each control carries its id as objectName ("1", "2", "1001", "1002", "1003").
class CExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExportDlg(QWidget* parent = nullptr);

    // Fills the fields from the members and puts the focus on OK; then runs the
    // dialog. Returns QDialog::Accepted for OK.
    int DoModal();
    // Fills the fields from the members (the size handlers run and write back
    // the same numbers while the size is the base size), clears m_updating and
    // puts the focus on OK. DoModal calls it; tests call it to show the dialog.
    bool OnInitDialog();

    // Reads the fields into the members; a size field that holds no integer
    // shows the standard prompt, takes the focus and gives false.
    bool DoDataExchange();

    void accept() override;

    int m_baseWidth = 0;
    int m_baseHeight = 0;
    bool m_updating = false;
    QString m_title;
    int m_width = 0;
    int m_height = 0;

public slots:
    void OnEnUpdateWidth();
    void OnEnUpdateHeight();

private:
    QPushButton* m_ok;
    QLineEdit* m_titleEdit;
    QLineEdit* m_widthEdit;
    QLineEdit* m_heightEdit;
};
