#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

// The size the capture target should have (dialog 311
// "キャプチャするウィンドウの幅高さ"): width and height in pixels, and a
// button that takes the selected page's picture size. Each control carries
// its id as objectName ("1", "2", "1001", "1002", "1007").
class CSizeDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 311, IDC_WIDTH = 1001, IDC_HEIGHT = 1002, IDC_FIT = 1007 };

    explicit CSizeDlg(QWidget* parent = nullptr);

    // Fills the fields from the members, then runs the dialog; QDialog::Accepted
    // for OK, which has read the fields into the members.
    int DoModal();
    // Fills the fields from the members and enables the fit button only while
    // a page is selected. DoModal calls it; tests call it to show the dialog.
    bool OnInitDialog();
    // Reads the fields into the members; a field that holds no integer shows
    // the standard prompt, takes the focus and gives false.
    bool DoDataExchange();
    // The fit button: the selected page's picture size into the fields.
    void OnFitSelectedImage();

    void accept() override;

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;

private:
    QPushButton* m_ok;
    QPushButton* m_fit;
    QLineEdit* m_widthEdit;
    QLineEdit* m_heightEdit;
};
