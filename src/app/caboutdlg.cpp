#include "app/caboutdlg.h"

#include "platform/appicons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#ifndef PICTRA_ABOUT_RIGHTS
#define PICTRA_ABOUT_RIGHTS "Copyright (C) 2026 the Nemor Pictra developers"
#endif
#ifndef PICTRA_ABOUT_WEB
#define PICTRA_ABOUT_WEB "https://nemor-pictra.example/"
#endif
#ifndef PICTRA_ABOUT_CONTACT
#define PICTRA_ABOUT_CONTACT "contact@nemor-pictra.example"
#endif

QString AboutRightsLine() {
    return QString::fromUtf8(PICTRA_ABOUT_RIGHTS);
}
QString AboutWebAddress() {
    return QString::fromUtf8(PICTRA_ABOUT_WEB);
}
QString AboutContactAddress() {
    return QString::fromUtf8(PICTRA_ABOUT_CONTACT);
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(tr("バージョン情報 Nemor Pictra"));
    setObjectName(QStringLiteral("100"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(AppIcon(32)));
    icon->setAlignment(Qt::AlignTop);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(16);
    grid->addWidget(icon, 0, 0, 4, 1);
    const QString lines[] = {QStringLiteral("Nemor Pictra, Version 0.9"), AboutRightsLine(),
                             AboutWebAddress(), AboutContactAddress()};
    int row = 0;
    for (const QString& text : lines) {
        auto* label = new QLabel(text, this);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row++, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, row, 1);
    setSizeGripEnabled(false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}
