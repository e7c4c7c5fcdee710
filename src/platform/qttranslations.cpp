#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace {
// The catalogs installed last, owned by the application.
QPointer<QTranslator> g_ours, g_qts;

void Remove(QPointer<QTranslator>& translator) {
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator.data();
}

bool Install(QPointer<QTranslator>& slot, std::unique_ptr<QTranslator> translator) {
    translator->setParent(QCoreApplication::instance()); // lives as long as the application
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    slot = translator.release();
    return true;
}

QLocale LocaleOf(UiLanguage language) {
    return language == UiLanguage::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : QLocale(QLocale::Japanese, QLocale::Japan);
}
} // namespace

bool InstallTranslations(UiLanguage language, QString* why, bool qtTexts) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        if (why)
            *why = QStringLiteral("no application is running");
        return false;
    }
    Remove(g_ours);
    Remove(g_qts);
    bool complete = true;
    if (language != UiLanguage::Japanese) {
        auto ours = std::make_unique<QTranslator>();
        const QString name = QStringLiteral("pictra_") + UiLanguageCode(language);
        if (!ours->load(name, QStringLiteral(":/i18n")) || !Install(g_ours, std::move(ours))) {
            if (why)
                *why = QStringLiteral("the program's catalog %1.qm is not built in").arg(name);
            complete = false;
        }
    }
    if (!qtTexts)
        return complete;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto qts = std::make_unique<QTranslator>();
    if (qts->load(LocaleOf(language), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        Install(g_qts, std::move(qts));
    } else if (language == UiLanguage::Japanese) {
        // Qt's texts are written in English: only the Japanese catalog is missed.
        if (why)
            *why = QStringLiteral("Qt's Japanese catalog qtbase_ja.qm is not in %1").arg(folder);
        complete = false;
    }
    return complete;
}

UiLanguage UseInterfaceLanguage(QString* catalogProblem, QString* badChoice, bool qtTexts) {
    bool unknown = false;
    const UiLanguage language = StartupUiLanguage(&unknown);
    InstallTranslations(language, catalogProblem, qtTexts);
    if (unknown && badChoice)
        *badChoice =
            QCoreApplication::translate(
                "CommandLine",
                "PICTRA_LANG=%1 はこのプログラムの言語ではありません (ja, en)。無視します。")
                .arg(qEnvironmentVariable("PICTRA_LANG"));
    return language;
}
