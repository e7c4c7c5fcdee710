#pragma once

#include <QDialog>

// The about box: icon, name and version, the rights line, the web page address
// and the contact address.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The three lines the build may set (PICTRA_ABOUT_RIGHTS, _WEB, _CONTACT).
QString AboutRightsLine();
QString AboutWebAddress();
QString AboutContactAddress();
