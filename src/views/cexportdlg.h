#pragma once

#include "views/clinkedsizedlg.h"

#include <QString>

class QLineEdit;

// The HTML export settings (dialog 313 "書出し設定"): the page title and the
// picture size, whose two fields keep the proportion of the base size.
// Each control carries its id as objectName ("1", "2", "1001", "1002", "1003").
class CExportDlg : public CLinkedSizeDlg {
    Q_OBJECT
public:
    explicit CExportDlg(QWidget* parent = nullptr);

    // The title, then the size fields.
    bool OnInitDialog() override;
    // The size fields, then the title.
    bool DoDataExchange() override;

    QString m_title;

private:
    QLineEdit* m_titleEdit;
};
