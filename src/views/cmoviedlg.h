#pragma once

#include "views/clinkedsizedlg.h"

class QLineEdit;

// The movie settings (dialog 314 "AVIムービーファイルに書き出し"): seconds per
// page and the movie size, whose two fields keep the proportion of the base
// size. Each control carries its id as objectName ("1", "2", "1004", "1005",
// "1006").
class CMovieDlg : public CLinkedSizeDlg {
    Q_OBJECT
public:
    explicit CMovieDlg(QWidget* parent = nullptr);

    // The seconds, then the size fields.
    bool OnInitDialog() override;
    // The seconds, then the size fields.
    bool DoDataExchange() override;

    int m_frameSeconds = 0;

private:
    QLineEdit* m_secondsEdit;
};
