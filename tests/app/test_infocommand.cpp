// "pictra --info": the guide printed without any window, in text and JSON,
// and the program's behaviour when there is no display at all.
#include "app/commandline.h"
#include "app/headlesscommand.h"
#include "data/picturestore.h"
#include "data/projectfile.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {
// The commands as the command line gives them: "--info" or "--export" and
// these arguments.
int RunInfoCommand(const QStringList& args, QString& out, QString& err) {
    return RunHeadlessCommand(ParseCommandLine(QStringList{QStringLiteral("--info")} + args), out,
                              err);
}
int RunExportCommandLine(const QStringList& args, QString& out, QString& err) {
    return RunHeadlessCommand(ParseCommandLine(QStringList{QStringLiteral("--export")} + args), out,
                              err);
}
} // namespace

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

    // The real program in folder, given at most 20 seconds.
    static int run(const QStringList& args, const QString& folder, QString* err = nullptr) {
        QProcess p;
        p.setProcessEnvironment(noDisplay());
        p.setWorkingDirectory(folder);
        p.start(pictra(), args);
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

    // A guide of one page, capture 0, whose picture file is to be placed.
    QString guideOfOnePage(const QString& name) {
        CData data;
        data.pages.emplace_back(CImage(), 0, QStringLiteral("page 0"));
        data.nextCaptureNumber = 1;
        const QString file = m_dir.filePath(name + QStringLiteral(".pictra"));
        return WriteProject(file, data).Ok() ? file : QString();
    }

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

    // The stored single-precision version is printed as it was written.
    void versionAsStored_data() {
        QTest::addColumn<float>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.9") << 0.9f << "0.9";
        QTest::newRow("1.1") << 1.1f << "1.1";
        QTest::newRow("1.5") << 1.5f << "1.5";
    }
    void versionAsStored() {
        QFETCH(float, version);
        QFETCH(QString, shown);
        formatVersion = version;
        CData data;
        const QString file = m_dir.filePath(QStringLiteral("version.pictra"));
        QVERIFY(WriteProject(file, data).Ok());
        formatVersion = 0.9f;
        QString out, err;
        QCOMPARE(RunInfoCommand({file}, out, err), 0);
        QVERIFY2(out.startsWith("formatVersion: " + shown + "\n"), qPrintable(out));
        QCOMPARE(RunInfoCommand({QStringLiteral("--json"), file}, out, err), 0);
        QVERIFY2(out.contains("\"formatVersion\": " + shown + ",\n"), qPrintable(out));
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
        QTest::newRow("no file") << QStringList{} << 2
                                 << QString::fromUtf8(
                                        "pictra: マニュアルのファイルを指定してください。\nusage:");
        QTest::newRow("two files") << QStringList{"a", "b"} << 2
                                   << QString::fromUtf8("pictra: ファイルが多すぎます: b\nusage:");
        QTest::newRow("unknown switch") << QStringList{"--xml", "a"} << 2
                                        << QStringLiteral("pictra: Unknown option 'xml'.\nusage:");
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

    // Damaged pictures, each as the picture of a page: the page has no
    // picture, the exports say so and still finish; nothing made of memory or
    // header bytes, and no undefined behaviour (this runs under sanitizers).
    void damagedPictures_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("size overflows") << "bmp-pitch-overflow-1.bmp";
        QTest::newRow("garbage sizes") << "bmp-pitch-overflow-2.bmp";
        QTest::newRow("info size wraps") << "bmp-infosize-wrap.bmp";
        QTest::newRow("cut short") << "bmp-truncated.bmp";
    }
    void damagedPictures() {
        QFETCH(QString, fixture);
        const QString guide = guideOfOnePage(QStringLiteral("Damaged"));
        QVERIFY(!guide.isEmpty());
        const QString picture = m_dir.filePath(QStringLiteral("Damaged/Capture0.bmp"));
        QFile::remove(picture);
        QVERIFY(QFile::copy(QStringLiteral(PICTRA_SOURCE_DIR "/tests/platform/fixtures/") + fixture,
                            picture));
        QString out, err;
        QCOMPARE(RunInfoCommand({guide}, out, err), 0);
        QVERIFY2(out.contains(QStringLiteral("page 0: capture 0, no picture, page 0\n")),
                 qPrintable(out));
        const QString warning =
            QStringLiteral("pictra: page 0 has no picture: %1 cannot be read\n").arg(picture);
        // Both exports of 64 x 48 pictures finish and name the page.
        const auto exportTo = [&](const char* name) {
            out.clear();
            err.clear();
            return RunExportCommandLine({m_dir.filePath(QLatin1String(name)), guide,
                                         QStringLiteral("--width"), QStringLiteral("64"),
                                         QStringLiteral("--height"), QStringLiteral("48")},
                                        out, err);
        };
        QCOMPARE(exportTo("damaged.html"), 0);
        QCOMPARE(err, warning);
        // The page keeps its place with a black picture.
        const QImage black(m_dir.filePath(QStringLiteral("images/image0.jpg")));
        QCOMPARE(black.size(), QSize(64, 48));
        QVERIFY(qGray(black.pixel(32, 24)) < 8);
        QCOMPARE(exportTo("damaged.avi"), 0);
        QCOMPARE(err, warning);
        QVERIFY2(out.contains(QStringLiteral("0 frames")), qPrintable(out));
    }

    // --info reads the pictures' headers only, so a picture whose file is
    // damaged past its headers shows its size; --verify reads every picture
    // and names each one that cannot be read, exiting 1. An export of such a
    // page names it once it has found it out, and still finishes.
    void verifyReadsEveryPicture() {
        const QString guide = guideOfOnePage(QStringLiteral("Verify"));
        QVERIFY(!guide.isEmpty());
        const QString picture = m_dir.filePath(QStringLiteral("Verify/Capture0.bmp"));
        QString out, err;
        QCOMPARE(RunInfoCommand({QStringLiteral("--verify"), guide}, out, err), 1);
        QVERIFY(out.contains(QStringLiteral("page 0: capture 0, no picture, page 0\n")));
        const QString warning =
            QStringLiteral("pictra: page 0 has no picture: %1 cannot be read\n").arg(picture);
        QCOMPARE(err, warning); // the missing file

        // A PNG cut short: its headers hold, its pixels cannot be decoded.
        QImage image(64, 48, QImage::Format_RGB888);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(png.left(png.size() * 2 / 3)) > 0);
        file.close();

        const qint64 reads = PictureStore::Default().GetUsage().reads;
        out.clear();
        err.clear();
        QCOMPARE(RunInfoCommand({guide}, out, err), 0);
        QCOMPARE(PictureStore::Default().GetUsage().reads, reads); // no pixels read
        QVERIFY2(out.contains(QStringLiteral("page 0: capture 0, 64x48, page 0\n")),
                 qPrintable(out));
        QVERIFY(err.isEmpty());
        out.clear();
        QCOMPARE(
            RunInfoCommand({QStringLiteral("--json"), QStringLiteral("--verify"), guide}, out, err),
            1);
        QCOMPARE(err, warning);
        const QJsonObject page =
            QJsonDocument::fromJson(out.toUtf8()).object()[QStringLiteral("pages")][0].toObject();
        QVERIFY(page[QStringLiteral("width")].isNull());

        out.clear();
        err.clear();
        QCOMPARE(
            RunExportCommandLine({m_dir.filePath(QStringLiteral("verify.html")), guide}, out, err),
            0);
        QCOMPARE(err, warning);
        const QImage black(m_dir.filePath(QStringLiteral("images/image0.jpg")));
        QCOMPARE(black.size(), QSize(64, 48));
        QVERIFY(qGray(black.pixel(32, 24)) < 8);

        // A guide whose pictures all read passes; one without a page's file
        // does not.
        const QString sound = guideOfOnePage(QStringLiteral("Sound"));
        QVERIFY(image.save(m_dir.filePath(QStringLiteral("Sound/Capture0.bmp")), "BMP"));
        out.clear();
        err.clear();
        QCOMPARE(RunInfoCommand({QStringLiteral("--verify"), sound}, out, err), 0);
        QVERIFY(err.isEmpty());
        QCOMPARE(RunInfoCommand({QStringLiteral("--verify"), m_good}, out, err), 1);
        QCOMPARE(err, QStringLiteral("pictra: page 1 has no picture: %1 cannot be read\n")
                          .arg(m_dir.filePath(QStringLiteral("good/Capture7.bmp"))));
    }

    // A FIFO in place of the picture or of the project: the real program must
    // not block in open(), and says what it can.
    void fifosDoNotBlock() {
        const QString guide = guideOfOnePage(QStringLiteral("Fifo"));
        QVERIFY(!guide.isEmpty());
        const QString picture = m_dir.filePath(QStringLiteral("Fifo/Capture0.bmp"));
        QCOMPARE(mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
        QString err;
        QCOMPARE(run({QStringLiteral("--info"), QStringLiteral("Fifo.pictra")}, m_dir.path()), 0);
        QCOMPARE(run({QStringLiteral("--export"), QStringLiteral("fifo.html"),
                      QStringLiteral("Fifo.pictra"), QStringLiteral("--width"), QStringLiteral("8"),
                      QStringLiteral("--height"), QStringLiteral("8")},
                     m_dir.path(), &err),
                 0);
        QVERIFY2(err.contains(QStringLiteral("page 0 has no picture")), qPrintable(err));
        QCOMPARE(run({QStringLiteral("--export"), QStringLiteral("fifo.avi"),
                      QStringLiteral("Fifo.pictra"), QStringLiteral("--width"), QStringLiteral("8"),
                      QStringLiteral("--height"), QStringLiteral("8")},
                     m_dir.path()),
                 0);

        const QString project = m_dir.filePath(QStringLiteral("Pipe.pictra"));
        QCOMPARE(mkfifo(QFile::encodeName(project).constData(), 0600), 0);
        QCOMPARE(run({QStringLiteral("--info"), QStringLiteral("Pipe.pictra")}, m_dir.path(), &err),
                 1);
        QCOMPARE(err, project + QString::fromUtf8(" へのアクセスは拒否されました。\n"));
        QCOMPARE(run({QStringLiteral("--export"), QStringLiteral("pipe.html"),
                      QStringLiteral("Pipe.pictra")},
                     m_dir.path()),
                 1);
    }

    // A command line the program does not take exits with 2, as the usage says.
    void wrongCommandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'";
        QTest::newRow("two guides")
            << QStringList{"a.pictra", "b.pictra"} << "only one guide can be opened";
    }
    void wrongCommandLine() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QProcess p;
        QProcessEnvironment env = noDisplay();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(pictra(), args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(message) && err.contains(QStringLiteral("usage: pictra")),
                 qPrintable(err));
    }

    // The command line is read before anything needs a display: with none at
    // all, a wrong one still says why and exits 2, and the help and version
    // print, Qt's own options (with their values) let through.
    void commandLineWithoutDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output"); // on the standard output for 0, else the error
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Unknown option 'bogus'";
        QTest::newRow("two guides")
            << QStringList{"a.pictra", "b.pictra"} << 2 << "only one guide can be opened";
        QTest::newRow("Qt option, then two guides")
            << QStringList{"-style", "fusion", "a.pictra", "b.pictra"} << 2
            << "only one guide can be opened";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--unregister";
        QTest::newRow("help with Qt's options") << QStringList{"--help-all"} << 0 << "-platform";
        QTest::newRow("version after a Qt option")
            << QStringList{"-style", "fusion", "--version"} << 0 << "pictra 0.9";
    }
    void commandLineWithoutDisplay() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, output);
        QProcess p;
        p.setProcessEnvironment(noDisplay());
        p.start(pictra(), args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), code);
        const QString shown =
            QString::fromUtf8(code == 0 ? p.readAllStandardOutput() : p.readAllStandardError());
        QVERIFY2(shown.contains(output), qPrintable(shown));
        if (code == 2)
            QVERIFY2(shown.contains(QStringLiteral("usage: pictra")), qPrintable(shown));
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
        QVERIFY(wrong.readAllStandardError().contains("\nusage: pictra --export"));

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
