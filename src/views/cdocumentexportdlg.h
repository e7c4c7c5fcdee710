#pragma once

#include "export/pdfexport.h"
#include "views/clinkedsizedlg.h"

#include <QString>

class QComboBox;
class QLineEdit;

// The settings of a document export (one-file HTML, Markdown, PDF, ODT): the
// title, the size the pictures are fitted into (two fields that keep the
// proportion of the base size, as in the HTML settings) and, for a PDF, the
// paper. Controls are named "title", "width", "height", "paper", "1" (OK)
// and "2" (Cancel).
class CDocumentExportDlg : public CLinkedSizeDlg {
    Q_OBJECT
public:
    explicit CDocumentExportDlg(bool withPaper, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool DoDataExchange() override;

    QString m_title;
    PaperSize m_paper = PaperSize::A4;

private:
    QLineEdit* m_titleEdit;
    QComboBox* m_paperBox = nullptr;
};
