#pragma once

#include <QString>

class QMenu;
class QWidget;

// The choice of the interface's language under the View menu: follow the
// desktop, Japanese or English. A choice is kept in the settings and takes
// effect at the next start, which the user is told.
QMenu* AddLanguageMenu(QMenu* viewMenu, QWidget* dialogParent);

// Keeps code ("ja", "en", or empty to follow the desktop) as the language of
// the next start and returns what to tell the user.
QString ChooseLanguageForNextStart(const QString& code);
