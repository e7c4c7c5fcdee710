// "pictra --export" for the one-file formats: the options each takes, and the
// real program writing each format without any display.
#include "app/commandline.h"
#include "data/projectfile.h"
#include "guidefixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestSharedExportCommand : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_guide;

private slots:
    void initTestCase() {
        CData data;
        AddPage(data, SolidPicture(64, 48, Qt::red), 0, QString::fromUtf8("赤<br />二行目"));
        AddPage(data, SolidPicture(64, 48, Qt::blue), 1, QString::fromUtf8("青"));
        data.nextCaptureNumber = 2;
        data.targetRect = {0, 0, 64, 48};
        data.title = QString::fromUtf8("手順書");
        data.frameSeconds = 2;
        m_guide = m_dir.filePath(QStringLiteral("guide.pictra"));
        QVERIFY(WriteProject(m_guide, data).Ok());
    }

    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("kind"); // -1: refused
        QTest::newRow("one-file html")
            << QStringList{"o.html", "g.pictra", "--single-file"} << int(ExportKind::SingleHtml);
        QTest::newRow("flag first")
            << QStringList{"--single-file", "o.html", "g.pictra"} << int(ExportKind::SingleHtml);
        QTest::newRow("html stays html")
            << QStringList{"o.html", "g.pictra"} << int(ExportKind::Html);
        QTest::newRow("markdown") << QStringList{"o.md", "g.pictra", "--title", "t", "--width", "9"}
                                  << int(ExportKind::Markdown);
        QTest::newRow("pdf letter")
            << QStringList{"o.PDF", "g.pictra", "--paper", "Letter"} << int(ExportKind::Pdf);
        QTest::newRow("pdf other paper") << QStringList{"o.pdf", "g.pictra", "--paper", "a3"} << -1;
        QTest::newRow("odt has no paper")
            << QStringList{"o.odt", "g.pictra", "--paper", "a4"} << -1;
        QTest::newRow("webm seconds")
            << QStringList{"o.webm", "g.pictra", "--seconds", "3"} << int(ExportKind::WebM);
        QTest::newRow("gif no seconds") << QStringList{"o.gif", "g.pictra", "--seconds", "0"} << -1;
        QTest::newRow("movie has no title")
            << QStringList{"o.mp4", "g.pictra", "--title", "t"} << -1;
        QTest::newRow("flag on markdown") << QStringList{"o.md", "g.pictra", "--single-file"} << -1;
        QTest::newRow("unknown extension") << QStringList{"o.docx", "g.pictra"} << -1;
    }
    void options() {
        QFETCH(QStringList, args);
        QFETCH(int, kind);
        const CommandRequest request = ParseCommandLine(QStringList{"--export"} + args);
        if (kind == int(ExportKind::Html)) {
            QVERIFY(std::holds_alternative<HtmlExportRequest>(request));
            return;
        }
        if (kind < 0) {
            QVERIFY(std::holds_alternative<UsageError>(request));
            QVERIFY(std::get<UsageError>(request).text.contains(QLatin1String("\nusage: ")));
            return;
        }
        QVERIFY(std::holds_alternative<SharedExportRequest>(request));
        const auto& shared = std::get<SharedExportRequest>(request);
        QCOMPARE(int(shared.kind), kind);
        QCOMPARE(shared.project, QStringLiteral("g.pictra"));
        if (shared.kind == ExportKind::Pdf)
            QCOMPARE(shared.paper, std::optional<PaperSize>(PaperSize::Letter));
        if (shared.kind == ExportKind::Markdown) {
            QCOMPARE(shared.title, std::optional<QString>(QStringLiteral("t")));
            QCOMPARE(shared.width, std::optional<int>(9));
        }
        if (shared.kind == ExportKind::WebM)
            QCOMPARE(shared.seconds, std::optional<int>(3));
    }

    // The real program, with no display at all, writes each format.
    void writesEachFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QByteArray>("starts"); // the file's signature
        QTest::newRow("one-file html")
            << "o.html" << QStringList{"--single-file"} << QByteArray("<!DOCTYPE html>");
        QTest::newRow("markdown") << "o.md" << QStringList{} << QByteArray("# ");
        QTest::newRow("pdf") << "o.pdf" << QStringList{"--paper", "letter"} << QByteArray("%PDF-");
        QTest::newRow("odt") << "o.odt" << QStringList{} << QByteArray("PK\x03\x04");
        QTest::newRow("mp4") << "o.mp4" << QStringList{"--width", "32"} << QByteArray();
        QTest::newRow("webm") << "o.webm" << QStringList{} << QByteArray("\x1a\x45\xdf\xa3");
        QTest::newRow("gif") << "o.gif" << QStringList{"--seconds", "1"} << QByteArray("GIF89a");
    }
    void writesEachFormat() {
        QFETCH(QString, name);
        QFETCH(QStringList, extra);
        QFETCH(QByteArray, starts);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // not used
        QProcess p;
        p.setProcessEnvironment(env);
        const QString out = m_dir.filePath(name);
        p.start(QStringLiteral(PICTRA_BINARY_DIR "/pictra"),
                QStringList{"--export", out, m_guide} + extra);
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 p.readAllStandardError().constData());
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QLatin1String("2 pages")));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(64);
        if (starts.isEmpty()) // MP4: a box of type "ftyp" first
            QCOMPARE(head.mid(4, 4), QByteArray("ftyp"));
        else
            QVERIFY2(head.startsWith(starts), head.toHex().constData());
        if (name == QLatin1String("o.md"))
            QVERIFY(QFile::exists(m_dir.filePath("o_images/step-2.png")));
    }
};

QTEST_GUILESS_MAIN(TestSharedExportCommand)
#include "test_sharedexportcommand.moc"
