// The recent-file list: order, limit, the settings it is kept in, and the
// abbreviated names the File menu shows.
#include "platform/recentfilelist.h"

#include <QSettings>
#include <QTest>

namespace {
QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Nemor Pictra Application"), QStringLiteral("Pictra"));
}
} // namespace

class TestRecentFileList : public QObject {
    Q_OBJECT
private slots:
    void init() { Settings().remove(QString()); }

    void keepsFourNewestFirst() {
        CRecentFileList list;
        for (const char* f : {"/g/a.pictra", "/g/b.pictra", "/g/c.pictra", "/g/d.pictra",
                              "/g/e.pictra", "/g/c.pictra", "/g/./e.pictra"})
            list.Add(QString::fromLatin1(f));
        QCOMPARE(list.Files(),
                 (QStringList{"/g/e.pictra", "/g/c.pictra", "/g/d.pictra", "/g/b.pictra"}));
        list.WriteList();
        QSettings settings = Settings();
        QCOMPARE(settings.value("Recent File List/File1").toString(), QString("/g/e.pictra"));
        QCOMPARE(settings.value("Recent File List/File4").toString(), QString("/g/b.pictra"));
        QVERIFY(!settings.contains("Recent File List/File5"));

        list.Remove(0);
        list.WriteList();
        CRecentFileList read;
        read.ReadList();
        QCOMPARE(read.Files(), (QStringList{"/g/c.pictra", "/g/d.pictra", "/g/b.pictra"}));
        QVERIFY(!Settings().contains("Recent File List/File4"));
    }

    void displayNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "/home/u/a.pictra"
                               << "/home/u/a.pictra";
        QTest::newRow("exactly 30") << "/home/user/guide/xx/abc.pictra"
                                    << "/home/user/guide/xx/abc.pictra";
        QTest::newRow("folders dropped") << "/home/user/documents/guides/setup/install.pictra"
                                         << "/.../setup/install.pictra";
        QTest::newRow("only the name fits") << "/home/user/docs/abcdefghijklmnopqr.pictra"
                                            << "/.../abcdefghijklmnopqr.pictra";
        QTest::newRow("name alone too long")
            << "/home/user/an-extremely-long-name-for-a-guide.pictra"
            << "an-extremely-long-name-for-a-guide.pictra";
    }
    void displayNames() {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(AbbreviatePath(path, 30), shown);
    }

    void menuTextNumbersAndEscapes() {
        CRecentFileList list;
        list.Add("/g/R&D.pictra");
        list.Add("/g/a.pictra");
        QCOMPARE(list.GetDisplayName(0), QString("&1 /g/a.pictra"));
        QCOMPARE(list.GetDisplayName(1), QString("&2 /g/R&&D.pictra"));
        QCOMPARE(list.GetDisplayName(2), QString());
    }
};

QTEST_GUILESS_MAIN(TestRecentFileList)
#include "test_recentfilelist.moc"
