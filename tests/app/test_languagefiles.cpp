// The files the program writes and the JSON it prints do not depend on the
// language of the interface; its messages do.
#include "data/projectfile.h"
#include "guidefixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Run {
    int code = -1;
    QByteArray out, err;
};

Run Pictra(const QString& folder, const QByteArray& language, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PICTRA_LANG"), QString::fromLatin1(language));
    // Where PICTRA_LANG decides nothing, the C locale does (the program's own
    // language), not the machine's.
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(PICTRA_BINARY_DIR "/pictra"), args);
    Run run;
    if (!process.waitForFinished(120000))
        return run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Every file under folder by its path relative to it, with its bytes.
QMap<QString, QByteArray> Contents(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}
} // namespace

class TestLanguageFiles : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // A guide of two pages in folder.
    void writeGuide(const QString& folder) {
        QVERIFY(QDir().mkpath(folder));
        CData data;
        AddPage(data, RowPicture(64, 48), 0, QString::fromUtf8("最初の手順\nsecond line"));
        AddPage(data, SolidPicture(64, 48, Qt::darkCyan), 1, QStringLiteral("Step <two> & more"));
        data.nextCaptureNumber = 2;
        QVERIFY(WriteProject(folder + QStringLiteral("/g.pictra"), data).Ok());
    }

private slots:
    void writtenFilesAreTheSame_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("html") << QStringList{"--export", "out/o.html", "g.pictra"};
        QTest::newRow("one-file html")
            << QStringList{"--export", "out/o.html", "g.pictra", "--single-file"};
        QTest::newRow("markdown") << QStringList{"--export", "out/o.md", "g.pictra"};
        QTest::newRow("avi") << QStringList{"--export", "out/o.avi", "g.pictra", "--seconds", "1"};
        QTest::newRow("info json") << QStringList{"--info", "--json", "g.pictra"};
    }
    void writtenFilesAreTheSame() {
        QFETCH(QStringList, args);
        QMap<QString, QByteArray> written[2];
        QByteArray printed[2];
        const QByteArray languages[] = {"ja", "en"};
        for (int i = 0; i < 2; ++i) {
            const QString folder =
                dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + languages[i]);
            writeGuide(folder);
            QVERIFY(QDir(folder).mkpath(QStringLiteral("out")));
            const Run run = Pictra(folder, languages[i], args);
            QVERIFY2(run.code == 0, run.err.constData());
            written[i] = Contents(folder + QStringLiteral("/out"));
            printed[i] = run.out;
        }
        QCOMPARE(written[0].keys(), written[1].keys());
        for (const QString& name : written[0].keys())
            QVERIFY2(written[0][name] == written[1][name], qPrintable(name));
        QCOMPARE(printed[0], printed[1]);
        if (args.value(0) == QLatin1String("--export"))
            QVERIFY(!written[0].isEmpty());
        else
            QVERIFY(printed[0].contains("\"pages\""));
    }

    // Messages follow the language; in Japanese they are as they were.
    void messagesFollowTheLanguage_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ja") << QByteArray("ja") << QByteArray("ソフトウェアのマニュアル作成ツール");
        QTest::newRow("en") << QByteArray("en")
                            << QByteArray("Makes illustrated step-by-step guides of software");
    }
    void messagesFollowTheLanguage() {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, expected);
        const Run help = Pictra(dir.path(), language, {QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QVERIFY2(help.out.contains(expected), help.out.constData());
    }

    // A wrong command line is told in the language too.
    void usageErrorsFollowTheLanguage_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ja") << QByteArray("ja")
                            << QByteArray("書き出し先とマニュアルのファイルを指定してください。");
        QTest::newRow("en") << QByteArray("en") << QByteArray("pictra: ");
    }
    void usageErrorsFollowTheLanguage() {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, expected);
        const Run run = Pictra(dir.path(), language, {QStringLiteral("--export")});
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.startsWith("pictra: ") && run.err.contains(expected), run.err.constData());
        // No Japanese in the English message.
        if (language == "en")
            QVERIFY2(QString::fromUtf8(run.err).toLatin1() == run.err, run.err.constData());
    }

    void unknownLanguageIsReported() {
        const Run run = Pictra(dir.path(), "fr", {QStringLiteral("--help")});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.err.contains("PICTRA_LANG=fr"), run.err.constData());
        QVERIFY(run.out.contains("ソフトウェアのマニュアル作成ツール")); // nothing else chosen
    }
};

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "test_languagefiles.moc"
