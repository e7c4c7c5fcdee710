// The window as start-up builds it in each language of the interface, the
// language's choice under the View menu, and what the program writes, which
// is the same in every language.
#include "app/caboutdlg.h"
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "app/languagemenu.h"
#include "data/cdata.h"
#include "platform/messagebox.h"
#include "platform/uilanguage.h"
#include "views/ctutorialdlg.h"

#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {
QString U(const char* s) {
    return QString::fromUtf8(s);
}

QStringList g_messages;
QMessageBox::StandardButton Record(const QString& text, QMessageBox::StandardButtons,
                                   const QString&) {
    g_messages << text;
    return QMessageBox::Ok;
}

QMenu* MenuOf(CMainFrame* frame, int index) {
    return frame->menuBar()->actions().value(index)->menu();
}
} // namespace

class TestInterfaceLanguage : public QObject {
    Q_OBJECT
    std::unique_ptr<CPictraApp> app;
    QByteArray variableBefore;

    void start(const char* language) {
        qputenv("PICTRA_LANG", language);
        theData = CData();
        app = std::make_unique<CPictraApp>();
        QVERIFY(app->InitInstance({}));
    }

private slots:
    void initTestCase() {
        variableBefore = qgetenv("PICTRA_LANG");
        SetMessageBoxHook(Record);
    }
    void init() {
        g_messages.clear();
        QSettings(QSettings::NativeFormat, QSettings::UserScope, U("Nemor Pictra Application"),
                  U("Pictra"))
            .remove(QString());
    }
    void cleanup() { app.reset(); }
    void cleanupTestCase() {
        qputenv("PICTRA_LANG", variableBefore);
        SetMessageBoxHook(nullptr);
    }

    void windowSpeaksTheLanguage_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("firstItem");
        QTest::addColumn<QStringList>("toolbar");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("balloonFirst");
        QTest::addColumn<QString>("about");
        QTest::addColumn<QString>("message");
        // The Japanese interface exactly as it always was.
        QTest::newRow("ja") << QByteArray("ja")
                            << QStringList{U("ファイル(&F)"), U("編集(&E)"), U("設定(&S)"),
                                           U("表示(&V)"), U("ヘルプ(&H)")}
                            << U("新規作成(&N)\tCtrl+N")
                            << QStringList{U("書出し"), U("上げる"), U("下げる"), U("ｷｬﾌﾟﾁｬ"),
                                           U("ｳｨﾝﾄﾞｳ")}
                            << U("レディ") << U("無題 - Nemor Pictra 0.9")
                            << U("マニュアルを作りたいプログラムを起動してください。")
                            << U("バージョン情報 Nemor Pictra") << U("レジストリを削除しました。");
        QTest::newRow("en") << QByteArray("en")
                            << QStringList{U("&File"), U("&Edit"), U("&Settings"), U("&View"),
                                           U("&Help")}
                            << U("&New\tCtrl+N")
                            << QStringList{U("Export"), U("Up"), U("Down"), U("Capture"),
                                           U("Window")}
                            << U("Ready") << U("Untitled - Nemor Pictra 0.9")
                            << U("Start the program you want to make a guide of.")
                            << U("About Nemor Pictra")
                            << U("The file type registration was removed.");
    }
    void windowSpeaksTheLanguage() {
        QFETCH(QByteArray, language);
        QFETCH(QStringList, menus);
        QFETCH(QString, firstItem);
        QFETCH(QStringList, toolbar);
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(QString, balloonFirst);
        QFETCH(QString, about);
        QFETCH(QString, message);
        start(language);
        CMainFrame* frame = app->GetMainWnd();

        QStringList shownMenus;
        for (QAction* menu : frame->menuBar()->actions())
            shownMenus << menu->text();
        QCOMPARE(shownMenus, menus);
        QCOMPARE(MenuOf(frame, 0)->actions().value(0)->text(), firstItem);
        QStringList labels;
        for (QAction* action : frame->findChild<QToolBar*>()->actions())
            if (!action->isSeparator())
                labels << action->iconText();
        QCOMPARE(labels, toolbar);
        QCOMPARE(frame->statusBar()->currentMessage(), status);
        QCOMPARE(frame->windowTitle(), title);
        QCOMPARE(frame->m_pBalloon->m_lines.value(0), balloonFirst);

        // Every labelled button has room in the narrow window, none is put
        // away behind the toolbar's extension.
        QToolBar* bar = frame->findChild<QToolBar*>();
        QTRY_VERIFY(bar->isVisible());
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            QWidget* button = bar->widgetForAction(action);
            QVERIFY2(button && button->isVisible() && button->geometry().right() < bar->width(),
                     qPrintable(action->iconText()));
            QVERIFY(button->fontMetrics().horizontalAdvance(action->iconText()) <= button->width());
            // The Japanese buttons keep the size of the first one, as they always had.
            if (language == "ja")
                QCOMPARE(button->size(), bar->widgetForAction(bar->actions().value(0))->sizeHint());
        }

        CAboutDlg dialog(frame);
        QCOMPARE(dialog.windowTitle(), about);
        app->OnRemoveRegistry();
        QCOMPARE(g_messages, QStringList{message});
    }

    // Under View, the choice is kept for the next start, which the user is told.
    void languageIsChosenForTheNextStart() {
        start("ja");
        QMenu* view = MenuOf(app->GetMainWnd(), 3);
        auto* language = view->findChild<QMenu*>(QStringLiteral("language"));
        QVERIFY(language);
        QCOMPARE(view->actions().last()->menu(), language);
        QCOMPARE(language->title(), U("言語(&G)"));
        auto* desktop = language->findChild<QAction*>(QStringLiteral("language-desktop"));
        auto* english = language->findChild<QAction*>(QStringLiteral("language-en"));
        QVERIFY(desktop && english);
        QVERIFY(desktop->isChecked());

        english->trigger();
        QCOMPARE(StoredUiLanguage(), QStringLiteral("en"));
        QCOMPARE(g_messages,
                 QStringList{
                     U("表示言語の変更は、次に Nemor Pictra を起動したときから有効になります。")});
        // This start keeps its language; the next one speaks English.
        QCOMPARE(app->GetMainWnd()->statusBar()->currentMessage(), U("レディ"));
        app.reset();
        qputenv("PICTRA_LANG", "");
        theData = CData();
        app = std::make_unique<CPictraApp>();
        QVERIFY(app->InitInstance({}));
        QCOMPARE(app->GetMainWnd()->menuBar()->actions().value(0)->text(), U("&File"));
        auto* englishNow = app->GetMainWnd()->findChild<QAction*>(QStringLiteral("language-en"));
        QVERIFY(englishNow && englishNow->isChecked());

        g_messages.clear();
        app->GetMainWnd()->findChild<QAction*>(QStringLiteral("language-desktop"))->trigger();
        QCOMPARE(StoredUiLanguage(), QString());
        QCOMPARE(
            g_messages,
            QStringList{U("The new language takes effect the next time Nemor Pictra starts.")});
    }
};

QTEST_MAIN(TestInterfaceLanguage)
#include "test_interfacelanguage.moc"
