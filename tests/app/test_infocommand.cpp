// "pictra --info": the guide printed without any window, in text and JSON,
// and the program's behaviour when there is no display at all.
#include "app/infocommand.h"
#include "data/projectfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestInfoCommand : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_good;

    static QProcessEnvironment noDisplay() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }
    static QString pictra() { return QStringLiteral(PICTRA_BINARY_DIR "/pictra"); }

private slots:
    void initTestCase() {
        CData data;
        CImage image;
        QVERIFY(image.Create(32, 24));
        data.pages.emplace_back(std::move(image), 4, QString::fromUtf8("設定を開く<br />OK"));
        data.pages.emplace_back(CImage(), 7, QStringLiteral("no image"));
        data.nextCaptureNumber = 8;
        data.targetRect = {10, 20, 330, 260};
        data.selectedIndex = 1;
        data.title = QString::fromUtf8("手順");
        m_good = m_dir.filePath(QStringLiteral("good.pictra"));
        QVERIFY(WriteProject(m_good, data).Ok());
    }

    void text() {
        QString out, err;
        QCOMPARE(RunInfoCommand({m_good}, out, err), 0);
        QVERIFY(err.isEmpty());
        QVERIFY(out.contains(QStringLiteral("formatVersion: 0.9\n")));
        QVERIFY(out.contains(QStringLiteral("balloonColor: 0x00e6faff\n")));
        QVERIFY(out.contains(QStringLiteral("targetRect: 10, 20, 330, 260\n")));
        QVERIFY(out.contains(QString::fromUtf8("title: 手順\n")));
        QVERIFY(out.contains(QString::fromUtf8("page 0: capture 4, 32x24, 設定を開く<br />OK\n")));
        QVERIFY(out.contains(QStringLiteral("page 1: capture 7, no picture, no image\n")));
    }

    void json() {
        QString out, err;
        QCOMPARE(RunInfoCommand({QStringLiteral("--json"), m_good}, out, err), 0);
        QJsonParseError parse{};
        const QJsonObject o = QJsonDocument::fromJson(out.toUtf8(), &parse).object();
        QCOMPARE(parse.error, QJsonParseError::NoError);
        const QStringList keys{
            "balloonColor",  "fontColor",    "fontFaceName",  "fontPointSize",     "fontWeight",
            "formatVersion", "frameSeconds", "lineColor",     "nextCaptureNumber", "outputHeight",
            "outputWidth",   "pages",        "selectedIndex", "targetRect",        "title"};
        QCOMPARE(o.keys(), keys);
        QCOMPARE(o["balloonColor"].toInteger(), 0x00E6FAFF);
        QCOMPARE(o["nextCaptureNumber"].toInt(), 8);
        QCOMPARE(o["targetRect"].toArray(), QJsonArray({10, 20, 330, 260}));
        QCOMPARE(o["fontFaceName"].toString(), QString::fromUtf8("ＭＳ ゴシック"));
        const QJsonArray pages = o["pages"].toArray();
        QCOMPARE(pages.size(), 2);
        const QJsonObject first = pages[0].toObject();
        QCOMPARE(first.keys(), QStringList({"captureNumber", "description", "height", "width"}));
        QCOMPARE(first["width"].toInt(), 32);
        QCOMPARE(first["height"].toInt(), 24);
        QVERIFY(pages[1].toObject()["width"].isNull());
        QVERIFY(pages[1].toObject()["height"].isNull());
    }

    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder")
            << QStringList{"/nonexistent/x.pictra"} << 1
            << QString::fromUtf8("/nonexistent/x.pictra に正しくないパスが含まれています。\n");
        QTest::newRow("no file") << QStringList{} << 2 << QStringLiteral("usage:");
        QTest::newRow("two files") << QStringList{"a", "b"} << 2 << QStringLiteral("usage:");
        QTest::newRow("unknown switch")
            << QStringList{"--xml", "a"} << 2 << QStringLiteral("usage:");
    }
    void missingFile() {
        const QString missing = m_dir.filePath(QStringLiteral("gone.pictra"));
        QString out, err;
        QCOMPARE(RunInfoCommand({missing}, out, err), 1);
        QCOMPARE(err, missing + QString::fromUtf8(" が見つかりませんでした。\n"));
    }

    void failures() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QString out, err;
        QCOMPARE(RunInfoCommand(args, out, err), code);
        QVERIFY(out.isEmpty());
        QVERIFY2(err.startsWith(message), qPrintable(err));
    }

    void damagedFile() {
        const QString bad = m_dir.filePath(QStringLiteral("bad.pictra"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("abc");
        f.close();
        QString out, err;
        QCOMPARE(RunInfoCommand({bad}, out, err), 1);
        QCOMPARE(err, QString::fromUtf8("予期しないファイル形式です。\n"));
    }

    // The real program, with no display at all: --info works, a window does not.
    void withoutDisplay() {
        QProcess info;
        info.setProcessEnvironment(noDisplay());
        info.setWorkingDirectory(m_dir.path());
        info.start(pictra(), {QStringLiteral("--info"), QStringLiteral("good.pictra")});
        QVERIFY(info.waitForFinished(30000));
        QCOMPARE(info.exitCode(), 0);
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("32x24")), qPrintable(out));

        QProcess exporter;
        exporter.setProcessEnvironment(noDisplay());
        exporter.setWorkingDirectory(m_dir.path());
        exporter.start(pictra(), {QStringLiteral("--export"), QStringLiteral("out.html"),
                                  QStringLiteral("good.pictra")});
        QVERIFY(exporter.waitForFinished(30000));
        QCOMPARE(exporter.exitCode(), 0);
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("images/image0.jpg"))).isFile());

        QProcess movie;
        movie.setProcessEnvironment(noDisplay());
        movie.setWorkingDirectory(m_dir.path());
        movie.start(pictra(), {QStringLiteral("--export"), QStringLiteral("out.AVI"),
                               QStringLiteral("good.pictra"), QStringLiteral("--seconds"),
                               QStringLiteral("1")});
        QVERIFY(movie.waitForFinished(30000));
        QCOMPARE(movie.exitCode(), 0);
        QFile avi(m_dir.filePath(QStringLiteral("out.AVI")));
        QVERIFY(avi.open(QIODevice::ReadOnly));
        QCOMPARE(avi.read(4), QByteArray("RIFF"));

        QProcess wrong;
        wrong.setProcessEnvironment(noDisplay());
        wrong.start(pictra(), {QStringLiteral("--export"), QStringLiteral("out.htm"),
                               QStringLiteral("good.pictra")});
        QVERIFY(wrong.waitForFinished(30000));
        QCOMPARE(wrong.exitCode(), 2);
        QVERIFY(wrong.readAllStandardError().startsWith("usage:"));

        QProcess window;
        window.setProcessEnvironment(noDisplay());
        window.start(pictra(), {});
        QVERIFY(window.waitForFinished(30000));
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 1);
        const QString why = QString::fromUtf8(window.readAllStandardError());
        QVERIFY2(why.contains(QStringLiteral("display"), Qt::CaseInsensitive), qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TestInfoCommand)
#include "test_infocommand.moc"
