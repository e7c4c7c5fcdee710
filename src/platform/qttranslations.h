#pragma once

#include <QString>

// Qt's own texts, those of the file, colour and font dialogs, the message-box
// buttons and the edit boxes' menus, in Japanese like the rest of the
// program: installs Qt's Japanese catalog (Debian: qt6-translations-l10n) on
// the running application. Installing again does nothing. False, with the
// reason in why, when the catalog cannot be loaded; Qt's texts then stay
// English.
bool InstallQtTranslations(QString* why = nullptr);
