#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>

bool InstallQtTranslations(QString* why) {
    static QPointer<QTranslator> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        if (why)
            *why = QStringLiteral("no application is running");
        return false;
    }
    if (installed && installed->parent() == app)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        if (why)
            *why = QStringLiteral("Qt's Japanese catalog qtbase_ja.qm is not in %1").arg(folder);
        return false;
    }
    translator->setParent(app); // lives as long as the application
    QCoreApplication::installTranslator(translator.get());
    installed = translator.release();
    return true;
}
