// Path operations: "/" separates folders, "\\" is part of a name; double-byte names.
#include "data/paths.h"
#include "data/projectfile.h"

#include <QtTest>

class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void extension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::newRow("slash") << "/home/u/Setup.PICTRA"
                               << "PICTRA";
        QTest::newRow("dot in folder") << "/a/b.c/Setup"
                                       << "";
        QTest::newRow("backslash in the name") << "/a/b.c\\Setup"
                                               << "c\\Setup";
        QTest::newRow("no separator") << "Setup.old.pictra"
                                      << "pictra";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("trailing dot") << "/a/b."
                                      << "";
        QTest::newRow("japanese") << QString::fromUtf8("/資料/表示.pictra") << "pictra";
        QTest::newRow("5C trail byte") << QString::fromUtf8("/資料/表.html") << "html";
    }
    void extension() {
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QString out = QStringLiteral("junk");
        GetPathExtension(out, path);
        QCOMPARE(out, ext);
    }

    void baseName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("base");
        QTest::newRow("two dots") << "/g/Setup.old.pictra" << true << "Setup.old";
        QTest::newRow("backslash in the name") << "/tmp/a\\b.pictra" << true << "a\\b";
        QTest::newRow("slash") << "/home/u/Setup.pictra" << true << "Setup";
        QTest::newRow("no dot") << "/home/u/Setup" << true << "Setup";
        QTest::newRow("no folder") << "Setup.pictra" << true << "Setup";
        QTest::newRow("only extension") << "/home/u/.pictra" << false << "";
        QTest::newRow("empty name") << "/home/u/" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("japanese") << QString::fromUtf8("/資料/設定手順.pictra") << true
                                  << QString::fromUtf8("設定手順");
        QTest::newRow("5C trail byte")
            << QString::fromUtf8("/表示/表.pictra") << true << QString::fromUtf8("表");
    }
    void baseName() {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QString, base);
        QString out;
        QCOMPARE(GetPathBaseName(out, path), ok);
        if (ok)
            QCOMPARE(out, base);
    }

    void folder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("folder");
        QTest::newRow("slash") << "/home/u/Setup.pictra" << true << "/home/u/";
        QTest::newRow("backslash is no separator") << "/tmp/a\\b.pictra" << true << "/tmp/";
        QTest::newRow("only backslashes") << "D:\\Guides\\Setup.pictra" << false << "";
        QTest::newRow("root") << "/Setup.pictra" << true << "/";
        QTest::newRow("double separator") << "/home//Setup.pictra" << true << "/home/";
        QTest::newRow("no separator") << "Setup.pictra" << false << "";
        QTest::newRow("japanese") << QString::fromUtf8("/資料/表.pictra") << true
                                  << QString::fromUtf8("/資料/");
    }
    void folder() {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QString, folder);
        QString out;
        QCOMPARE(GetPathFolder(out, path), ok);
        if (ok)
            QCOMPARE(out, folder);
    }

    void projectFolderAndPictures() {
        QCOMPARE(ProjectFolder(QStringLiteral("/g/Setup.pictra")), QStringLiteral("/g/Setup"));
        QCOMPARE(ProjectFolder(QStringLiteral("/g/.pictra")), QString());
        // Its own folder, not /tmp/a/b that another guide may use.
        QCOMPARE(ProjectFolder(QStringLiteral("/tmp/a\\b.pictra")), QStringLiteral("/tmp/a\\b"));
        // A bare name's folder stands in the current folder.
        QCOMPARE(ProjectFolder(QStringLiteral("Setup.pictra")), QStringLiteral("Setup"));
        QCOMPARE(ProjectFolder(QString()), QString());
        QCOMPARE(PictureFile(QStringLiteral("/g/Setup"), 0),
                 QStringLiteral("/g/Setup/Capture0.bmp"));
        QCOMPARE(PictureFile(QStringLiteral("/g/Setup"), -3),
                 QStringLiteral("/g/Setup/Capture-3.bmp"));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
