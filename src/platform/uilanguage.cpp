#include "platform/uilanguage.h"

#include <QLocale>
#include <QSettings>

namespace {
const char* const kLanguageKey = "Settings/Language";

QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"));
}
} // namespace

std::optional<UiLanguage> UiLanguageFromCode(const QString& code) {
    const QString lower = code.trimmed().toLower();
    const QString language = lower.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    if (language == QLatin1String("ja"))
        return UiLanguage::Japanese;
    if (language == QLatin1String("en"))
        return UiLanguage::English;
    return std::nullopt;
}

QString UiLanguageCode(UiLanguage language) {
    return language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("ja");
}

UiLanguage ChooseUiLanguage(const QString& forced, const QString& setting,
                            const QString& localeName, const QStringList& uiLanguages) {
    if (const auto language = UiLanguageFromCode(forced))
        return *language;
    if (const auto language = UiLanguageFromCode(setting))
        return *language;
    // In the C locale programs speak their own language; LANGUAGE counts only
    // with a real locale.
    if (localeName == QLatin1String("C") || localeName == QLatin1String("POSIX"))
        return UiLanguage::Japanese;
    for (const QString& wanted : uiLanguages)
        if (const auto language = UiLanguageFromCode(wanted))
            return *language;
    return UiLanguage::Japanese;
}

QString StoredUiLanguage() {
    const QString code = UserSettings().value(QLatin1String(kLanguageKey)).toString();
    return UiLanguageFromCode(code) ? code : QString();
}

bool StoreUiLanguage(const QString& code) {
    QSettings settings = UserSettings();
    if (const auto language = UiLanguageFromCode(code))
        settings.setValue(QLatin1String(kLanguageKey), UiLanguageCode(*language));
    else
        settings.remove(QLatin1String(kLanguageKey));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

UiLanguage StartupUiLanguage(bool* unknownForced) {
    const QString forced = qEnvironmentVariable("PICTRA_LANG");
    if (unknownForced)
        *unknownForced = !forced.isEmpty() && !UiLanguageFromCode(forced);
    const QLocale system = QLocale::system();
    return ChooseUiLanguage(forced, StoredUiLanguage(), system.name(), system.uiLanguages());
}
