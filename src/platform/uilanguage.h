#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The languages the interface speaks. Japanese is the language the texts are
// written in; the others come from catalogs built into the program.
enum class UiLanguage { Japanese, English };

// "ja" or "en" (a region after it, "en_GB" or "en-GB", is allowed); nothing
// for any other text.
std::optional<UiLanguage> UiLanguageFromCode(const QString& code);
// The short code of a language, "ja" or "en", as the setting keeps it.
QString UiLanguageCode(UiLanguage language);

// The language of the interface: the one forced (the PICTRA_LANG variable),
// else the one chosen in the program (the setting), else the first of the
// desktop's preferred languages (uiLanguages, most wanted first) that the
// program has; Japanese when none of them is, and in the C/POSIX locale
// (localeName "C"), whatever LANGUAGE says. Texts that name no language are
// passed over.
UiLanguage ChooseUiLanguage(const QString& forced, const QString& setting,
                            const QString& localeName, const QStringList& uiLanguages);

// The language chosen in the program, empty while it follows the desktop.
QString StoredUiLanguage();
// Keeps the choice for the next start; empty follows the desktop again. False
// when the settings file cannot be written.
bool StoreUiLanguage(const QString& code);

// The language this process uses: PICTRA_LANG, the setting, the desktop's
// languages. unknownForced is set when PICTRA_LANG is given but names no
// language of the program (it is then passed over).
UiLanguage StartupUiLanguage(bool* unknownForced = nullptr);
