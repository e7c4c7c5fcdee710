#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The movie settings (dialog 314 "AVIムービーファイルに書き出し"): seconds per
// page and the movie size, whose two fields keep the proportion of the base
// size. Each control carries its id as objectName ("1", "2", "1004", "1005",
// "1006").
class CMovieDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMovieDlg(QWidget* parent = nullptr);

    // Fills the fields from the members and runs the dialog; QDialog::Accepted
    // for OK.
    int DoModal();
    // Fills the fields from the members (the size handlers run and write back
    // the same numbers while the size is the base size), clears m_updating and
    // puts the focus on OK.
    bool OnInitDialog();
    // Reads the three fields into the members; a field that holds no integer
    // shows the standard prompt, takes the focus and gives false.
    bool DoDataExchange();

    void accept() override;

    int m_baseWidth = 0;
    int m_baseHeight = 0;
    bool m_updating = false;
    int m_frameSeconds = 0;
    int m_width = 0;
    int m_height = 0;

public slots:
    void OnEnUpdateWidth();
    void OnEnUpdateHeight();

private:
    QPushButton* m_ok;
    QLineEdit* m_secondsEdit;
    QLineEdit* m_widthEdit;
    QLineEdit* m_heightEdit;
};
