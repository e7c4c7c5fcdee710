// The file type on a freedesktop desktop, written into a temporary data and
// config folder: the MIME type, the desktop entry, the default application,
// and their removal beside another program's association.
#include "platform/shellregistration.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
void Write(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}
const QString kOther = QStringLiteral("other-viewer.desktop");
} // namespace

class TestShellRegistration : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home;

    QString otherEntry() const {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/applications/") + kOther;
    }
    void giveTheTypeToAnotherProgram() {
        Write(otherEntry(), QStringLiteral("[Desktop Entry]\nType=Application\nName=Other\n"
                                           "Exec=other %f\nMimeType=application/x-pictra;\n"));
        Write(shell::MimeAppsListPath(),
              QStringLiteral("[Default Applications]\napplication/x-pictra=%1\n"
                             "text/plain=editor.desktop\n")
                  .arg(kOther));
    }

private slots:
    void init() {
        home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home->filePath(QStringLiteral("config")).toUtf8());
    }

    void registeringWritesTypeEntryAndDefault() {
        QString why;
        QVERIFY(RegisterShellFileTypes(QStringLiteral("/opt/pictra/bin/pictra"), &why));
        QVERIFY(shell::MimePackagePath().startsWith(home->path()));
        const QString mime = Read(shell::MimePackagePath());
        QVERIFY(mime.contains(QStringLiteral("<mime-type type=\"application/x-pictra\">")));
        QVERIFY(mime.contains(QStringLiteral("<glob pattern=\"*.pictra\"/>")));
        const QString entry = Read(shell::DesktopEntryPath());
        QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(entry.contains(QStringLiteral("\nExec=\"/opt/pictra/bin/pictra\" %f\n")));
        QVERIFY(entry.contains(QStringLiteral("\nMimeType=application/x-pictra;\n")));
        QVERIFY(entry.contains(QStringLiteral("\nIcon=nemor-pictra\n")));
        QCOMPARE(shell::DefaultApplication(Read(shell::MimeAppsListPath()),
                                           QStringLiteral("application/x-pictra")),
                 QStringLiteral("nemor-pictra.desktop"));
        QVERIFY(QFile::exists(
            home->filePath(QStringLiteral("data/icons/hicolor/48x48/apps/nemor-pictra.png"))));
        QVERIFY(QFile::exists(home->filePath(
            QStringLiteral("data/icons/hicolor/48x48/mimetypes/application-x-pictra.png"))));
        // Every start registers again; an unchanged file is not rewritten.
        const QDateTime written = QFileInfo(shell::DesktopEntryPath()).lastModified();
        QTest::qWait(20);
        QVERIFY(RegisterShellFileTypes(QStringLiteral("/opt/pictra/bin/pictra")));
        QCOMPARE(QFileInfo(shell::DesktopEntryPath()).lastModified(), written);
    }

    void removingTwiceLeavesNothingOfOurs() {
        QVERIFY(RegisterShellFileTypes(QStringLiteral("/usr/bin/pictra")));
        Write(shell::MimeAppsListPath(),
              Read(shell::MimeAppsListPath()) + QStringLiteral("text/plain=editor.desktop\n"));
        for (int i = 0; i < 2; ++i) {
            UnregisterShellFileTypes();
            QVERIFY(!QFile::exists(shell::DesktopEntryPath()));
            QVERIFY(!QFile::exists(shell::MimePackagePath()));
            const QString list = Read(shell::MimeAppsListPath());
            QVERIFY(!list.contains(QStringLiteral("nemor-pictra")));
            QVERIFY(list.contains(QStringLiteral("text/plain=editor.desktop")));
        }
    }

    void anotherProgramsAssociationStays() {
        giveTheTypeToAnotherProgram();
        QVERIFY(RegisterShellFileTypes(QStringLiteral("/usr/bin/pictra")));
        QCOMPARE(shell::DefaultApplication(Read(shell::MimeAppsListPath()),
                                           QStringLiteral("application/x-pictra")),
                 kOther); // registering does not take the type over
        UnregisterShellFileTypes();
        UnregisterShellFileTypes();
        QVERIFY(!QFile::exists(shell::DesktopEntryPath()));
        QCOMPARE(shell::DefaultApplication(Read(shell::MimeAppsListPath()),
                                           QStringLiteral("application/x-pictra")),
                 kOther);
        QVERIFY(QFile::exists(otherEntry()));
        QVERIFY(QFile::exists(shell::MimePackagePath())); // the other program's type
    }

    void defaultListEdits_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("withOurs");
        QTest::addColumn<QString>("withoutOurs");
        QTest::newRow("empty") << QString()
                               << QStringLiteral("[Default Applications]\n"
                                                 "application/x-pictra=nemor-pictra.desktop;\n")
                               << QString();
        QTest::newRow("other sections kept")
            << QStringLiteral("[Added Associations]\napplication/x-pictra=nemor-pictra.desktop;"
                              "b.desktop;\n")
            << QStringLiteral("[Added Associations]\napplication/x-pictra=nemor-pictra.desktop;"
                              "b.desktop;\n\n[Default Applications]\n"
                              "application/x-pictra=nemor-pictra.desktop;\n")
            << QStringLiteral("[Added Associations]\napplication/x-pictra=b.desktop;\n");
        QTest::newRow("replaces an existing line")
            << QStringLiteral("[Default Applications]\ntext/plain=e.desktop\n"
                              "application/x-pictra=\n")
            << QStringLiteral("[Default Applications]\ntext/plain=e.desktop\n"
                              "application/x-pictra=nemor-pictra.desktop;\n")
            << QStringLiteral("[Default Applications]\ntext/plain=e.desktop\n"
                              "application/x-pictra=\n");
    }
    void defaultListEdits() {
        QFETCH(QString, before);
        QFETCH(QString, withOurs);
        QFETCH(QString, withoutOurs);
        const QString type = QStringLiteral("application/x-pictra");
        const QString id = QStringLiteral("nemor-pictra.desktop");
        QCOMPARE(shell::WithDefaultApplication(before, type, id), withOurs);
        QCOMPARE(shell::WithoutApplication(before, id), withoutOurs);
        QCOMPARE(shell::DefaultApplication(withOurs, type), id);
    }

    void execQuoting_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/pictra"
                               << "\"/usr/bin/pictra\"";
        QTest::newRow("space") << "/opt/my apps/pictra"
                               << "\"/opt/my apps/pictra\"";
        QTest::newRow("quote and dollar") << "/a\"b$c/pictra"
                                          << "\"/a\\\\\"b\\\\$c/pictra\"";
        QTest::newRow("backslash") << "/a\\b/pictra"
                                   << "\"/a\\\\\\\\b/pictra\"";
        QTest::newRow("percent") << "/100%/pictra"
                                 << "\"/100%%/pictra\"";
    }
    void execQuoting() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(shell::QuoteExecArgument(program), exec);
        // A newline in the path cannot end the Exec key early.
        QVERIFY(!shell::DesktopEntryText(QStringLiteral("/a\nb")).contains(QStringLiteral("\nb")));
    }

    // The entry in English and Japanese, with the commands a desktop shortcut
    // gives the running program as its actions, valid for the desktop's own
    // checker with a path that needs quoting too.
    void desktopEntryTextsAndActions_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "/usr/bin/pictra";
        QTest::newRow("needs quoting") << "/opt/My \"Apps\"/$HOME/100%/pictra";
    }
    void desktopEntryTextsAndActions() {
        QFETCH(QString, program);
        const QString entry = shell::DesktopEntryText(program);
        const QString exec = shell::QuoteExecArgument(program);
        for (const QString& line :
             {QStringLiteral("Comment=Make illustrated step-by-step guides of other programs"),
              QString::fromUtf8("Comment[ja]=ソフトウェアのマニュアル作成ツール"),
              QStringLiteral("Actions=capture;pick-target;"),
              QStringLiteral("[Desktop Action capture]"),
              QStringLiteral("Exec=%1 --capture").arg(exec),
              QStringLiteral("[Desktop Action pick-target]"),
              QStringLiteral("Exec=%1 --pick").arg(exec)})
            QVERIFY2(entry.split(QLatin1Char('\n')).contains(line), qPrintable(line));
        const QString file = home->filePath(QStringLiteral("nemor-pictra.desktop"));
        Write(file, entry);
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), {file});
        QVERIFY2(validate.waitForFinished(30000), "desktop-file-validate did not run");
        QCOMPARE(QString::fromUtf8(validate.readAll()), QString());
        QCOMPARE(validate.exitCode(), 0);
    }

    // A program installed with its entries in a system data folder (as the
    // package puts them) is served by those; any other program is not.
    void installedForDesktop() {
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        const QString prefix = home->filePath(QStringLiteral("usr"));
        const QString installed = prefix + QStringLiteral("/bin/pictra");
        Write(installed, QStringLiteral("program"));
        Write(prefix + QStringLiteral("/share/applications/nemor-pictra.desktop"),
              shell::DesktopEntryText(QStringLiteral("pictra")));
        Write(prefix + QStringLiteral("/share/mime/packages/nemor-pictra.xml"),
              shell::MimePackageText());
        Write(home->filePath(QStringLiteral("build/pictra")), QStringLiteral("program"));
        qputenv("XDG_DATA_DIRS",
                (QStringLiteral("/nonexistent:") + prefix + QStringLiteral("/share")).toUtf8());
        const bool packaged = InstalledForDesktop(installed);
        const bool built = InstalledForDesktop(home->filePath(QStringLiteral("build/pictra")));
        QFile::remove(prefix + QStringLiteral("/share/applications/nemor-pictra.desktop"));
        const bool entryGone = InstalledForDesktop(installed);
        qputenv("XDG_DATA_DIRS", dataDirs);
        QVERIFY(packaged);
        QVERIFY(!built);
        QVERIFY(!entryGone);
    }

    void switchesDoTheWorkAndEnd() {
        const QString program = QStringLiteral(PICTRA_BINARY_DIR "/pictra");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY")); // the switches need no display
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.start(program, {QStringLiteral("--register")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(Read(shell::DesktopEntryPath())
                    .contains(QStringLiteral("Exec=\"%1\" %f").arg(program)));
        process.start(program, {QStringLiteral("--unregister")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 QString::fromUtf8("レジストリを削除しました。\n"));
        QVERIFY(!QFile::exists(shell::DesktopEntryPath()));
        // Without a display and without a switch the program says why and ends.
        process.start(program, {});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().contains("DISPLAY"));
    }
};

QTEST_GUILESS_MAIN(TestShellRegistration)
#include "test_shellregistration.moc"
