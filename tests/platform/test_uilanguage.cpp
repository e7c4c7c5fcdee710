// The choice of the interface's language and the catalogs it installs.
#include "platform/qttranslations.h"
#include "platform/uilanguage.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTest>

Q_DECLARE_METATYPE(UiLanguage)

class TestUiLanguage : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        StoreUiLanguage(QString());
        InstallTranslations(UiLanguage::Japanese);
    }

    void choice_data() {
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<UiLanguage>("expected");
        const auto ja = UiLanguage::Japanese, en = UiLanguage::English;
        const QStringList english{"en-US", "en-Latn-US", "en"};
        const QStringList japanese{"ja-JP", "ja-Jpan-JP", "ja"};
        QTest::newRow("desktop english") << ""
                                         << ""
                                         << "en_US" << english << en;
        QTest::newRow("desktop japanese") << ""
                                          << ""
                                          << "ja_JP" << japanese << ja;
        QTest::newRow("british") << ""
                                 << ""
                                 << "en_GB" << QStringList{"en-GB", "en"} << en;
        // The first language the program has, down the desktop's list.
        QTest::newRow("french then english")
            << ""
            << ""
            << "fr_FR" << QStringList{"fr", "fr-FR", "en", "en-US"} << en;
        QTest::newRow("german then japanese") << ""
                                              << ""
                                              << "de_DE" << QStringList{"de-DE", "ja", "en"} << ja;
        QTest::newRow("none the program has") << ""
                                              << ""
                                              << "de_DE" << QStringList{"de-DE", "de"} << ja;
        QTest::newRow("empty list") << ""
                                    << ""
                                    << "" << QStringList{} << ja;
        // C and POSIX speak the program's own language, whatever LANGUAGE says.
        QTest::newRow("C") << ""
                           << ""
                           << "C" << QStringList{"C"} << ja;
        QTest::newRow("C with LANGUAGE=en") << ""
                                            << ""
                                            << "C" << english << ja;
        QTest::newRow("POSIX") << ""
                               << ""
                               << "POSIX" << english << ja;
        // The setting wins over the desktop, PICTRA_LANG over both.
        QTest::newRow("setting en") << ""
                                    << "en"
                                    << "ja_JP" << japanese << en;
        QTest::newRow("setting ja") << ""
                                    << "ja"
                                    << "en_US" << english << ja;
        QTest::newRow("setting en in C") << ""
                                         << "en"
                                         << "C" << QStringList{"C"} << en;
        QTest::newRow("forced en") << "en"
                                   << "ja"
                                   << "ja_JP" << japanese << en;
        QTest::newRow("forced ja") << "ja"
                                   << "en"
                                   << "en_US" << english << ja;
        QTest::newRow("forced with region") << "EN_us"
                                            << ""
                                            << "ja_JP" << japanese << en;
        // Texts that name no language are passed over.
        QTest::newRow("forced unknown") << "fr"
                                        << "en"
                                        << "ja_JP" << japanese << en;
        QTest::newRow("forced unknown, desktop") << "xx"
                                                 << ""
                                                 << "en_US" << english << en;
        QTest::newRow("setting unknown") << ""
                                         << "jap"
                                         << "en_US" << english << en;
        QTest::newRow("forced blank") << "  "
                                      << ""
                                      << "en_US" << english << en;
    }
    void choice() {
        QFETCH(QString, forced);
        QFETCH(QString, setting);
        QFETCH(QString, locale);
        QFETCH(QStringList, preferred);
        QFETCH(UiLanguage, expected);
        QCOMPARE(ChooseUiLanguage(forced, setting, locale, preferred), expected);
    }

    void settingIsKeptForTheNextStart() {
        QCOMPARE(StoredUiLanguage(), QString());
        QVERIFY(StoreUiLanguage(QStringLiteral("en")));
        QCOMPARE(StoredUiLanguage(), QStringLiteral("en"));
        // Another process reads the same file.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"));
        QCOMPARE(settings.value(QStringLiteral("Settings/Language")).toString(),
                 QStringLiteral("en"));
        QVERIFY(StoreUiLanguage(QString()));
        QCOMPARE(StoredUiLanguage(), QString());
        QVERIFY(!QSettings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"))
                     .contains(QStringLiteral("Settings/Language")));
    }

    void startupFollowsTheVariable_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<UiLanguage>("expected");
        QTest::addColumn<bool>("unknown");
        QTest::newRow("en") << "en" << UiLanguage::English << false;
        QTest::newRow("ja") << "ja" << UiLanguage::Japanese << false;
        QTest::newRow("unknown") << "klingon" << UiLanguage::English << true; // the setting's
    }
    void startupFollowsTheVariable() {
        QFETCH(QString, variable);
        QFETCH(UiLanguage, expected);
        QFETCH(bool, unknown);
        QVERIFY(StoreUiLanguage(QStringLiteral("en")));
        const QByteArray before = qgetenv("PICTRA_LANG");
        qputenv("PICTRA_LANG", variable.toUtf8());
        bool reported = !unknown;
        const UiLanguage chosen = StartupUiLanguage(&reported);
        qputenv("PICTRA_LANG", before);
        QCOMPARE(chosen, expected);
        QCOMPARE(reported, unknown);
    }

    // The program's own catalog is built in; Qt's come from the system.
    void catalogsAreInstalled() {
        const char* const text = "レディ";
        QString why;
        QVERIFY2(InstallTranslations(UiLanguage::English, &why), qPrintable(why));
        QCOMPARE(QCoreApplication::translate("CMainFrame", text), QStringLiteral("Ready"));
        QVERIFY2(InstallTranslations(UiLanguage::Japanese, &why), qPrintable(why));
        QCOMPARE(QCoreApplication::translate("CMainFrame", text), QString::fromUtf8(text));
        // Qt's own texts follow: the message-box button in Japanese.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QString::fromUtf8("キャンセル"));
        QVERIFY(InstallTranslations(UiLanguage::English));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
};

QTEST_GUILESS_MAIN(TestUiLanguage)
#include "test_uilanguage.moc"
