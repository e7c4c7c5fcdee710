#pragma once

#include "platform/uilanguage.h"

#include <QString>
#include <QStringList>

// The texts of the interface in language: the program's own catalog (none for
// Japanese, the language its texts are written in) and Qt's, those of the
// file, colour and font dialogs, the message-box buttons and the edit boxes'
// menus (Debian: qt6-translations-l10n), on the running application.
// Installing again replaces what an earlier call installed. False, with the
// reason in why, when a catalog cannot be loaded; those texts then stay as
// they are written.
// qtTexts false leaves Qt's own texts as Qt writes them (English), as the
// command-line commands have them.
bool InstallTranslations(UiLanguage language, QString* why = nullptr, bool qtTexts = true);

// Qt's own texts in Japanese, as the program had them before it spoke other
// languages.
inline bool InstallQtTranslations(QString* why = nullptr) {
    return InstallTranslations(UiLanguage::Japanese, why);
}

// The language of this process chosen (see StartupUiLanguage) and installed.
// A catalog that could not be loaded is reported in catalogProblem, a
// PICTRA_LANG naming no language of the program in badChoice (in the
// language chosen).
UiLanguage UseInterfaceLanguage(QString* catalogProblem = nullptr, QString* badChoice = nullptr,
                                bool qtTexts = true);
