#include "app/languagemenu.h"

#include "platform/messagebox.h"
#include "platform/uilanguage.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

QString ChooseLanguageForNextStart(const QString& code) {
    if (!StoreUiLanguage(code))
        return QCoreApplication::translate("LanguageMenu",
                                           "表示言語の設定を保存できませんでした。");
    return QCoreApplication::translate(
        "LanguageMenu", "表示言語の変更は、次に Nemor Pictra を起動したときから有効になります。");
}

QMenu* AddLanguageMenu(QMenu* viewMenu, QWidget* dialogParent) {
    viewMenu->addSeparator();
    QMenu* menu = viewMenu->addMenu(QCoreApplication::translate("LanguageMenu", "言語(&G)"));
    menu->setObjectName(QStringLiteral("language"));
    auto* group = new QActionGroup(menu);
    // The languages by their own names, so that one can find one's own
    // whatever the interface speaks.
    const struct {
        QString code, text;
    } choices[] = {
        {QString(), QCoreApplication::translate("LanguageMenu", "デスクトップの設定に従う(&D)")},
        {QStringLiteral("ja"), QStringLiteral("日本語 (&J)")},
        {QStringLiteral("en"), QStringLiteral("English (&E)")},
    };
    const QString stored = StoredUiLanguage();
    const auto storedLanguage = UiLanguageFromCode(stored);
    for (const auto& choice : choices) {
        QAction* action = menu->addAction(choice.text);
        action->setObjectName(QStringLiteral("language-") +
                              (choice.code.isEmpty() ? QStringLiteral("desktop") : choice.code));
        action->setCheckable(true);
        action->setChecked(choice.code.isEmpty()
                               ? !storedLanguage
                               : storedLanguage == UiLanguageFromCode(choice.code));
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, menu, [code = choice.code, dialogParent] {
            PictraMessageBox(ChooseLanguageForNextStart(code), QMessageBox::Ok,
                             QMessageBox::Information, dialogParent);
        });
    }
    return menu;
}
