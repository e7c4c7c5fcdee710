// The Markdown export read back by a real CommonMark implementation (cmark):
// the heading and the numbered steps, pictures that resolve beside the file,
// text that reads exactly as typed, and two exports into one folder that
// keep their own pictures.
#include "data/cdata.h"
#include "export/exporttext.h"
#include "export/markdownexport.h"
#include "guidefixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString cmark(const QByteArray& markdown) {
    QProcess p;
    p.start(QStringLiteral("cmark"), {QStringLiteral("--to"), QStringLiteral("html")});
    p.write(markdown);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("cmark failed");
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString cmarkFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return cmark(f.readAll());
}

// How cmark writes text: & < > " as references.
QString asCmarkText(const QString& text) {
    QString s = text;
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    s.replace(u'"', QStringLiteral("&quot;"));
    return s;
}

// Stops the export at its first report after the start, while it runs.
class Cancelling : public ExportProgress {
public:
    int calls = 0;
    bool Step(int, int) override { return ++calls < 2; }
};

} // namespace

class TestMarkdownExport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("cmark")).isEmpty(),
                 "cmark is needed to read the Markdown back");
    }

    // Every line a user may type reads back as that text, nothing more.
    void textReadsBackAsTyped_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("emphasis") << QStringLiteral("*a* _b_ **c** __d__");
        QTest::newRow("code") << QStringLiteral("`code` ``x``");
        QTest::newRow("html") << QStringLiteral("<b>bold</b> <!-- c --> &amp; &#65;");
        QTest::newRow("link") << QStringLiteral("[a](http://x) ![i](y.png) <http://z>");
        QTest::newRow("heading") << QStringLiteral("# not a heading");
        QTest::newRow("list") << QStringLiteral("1. not a list");
        QTest::newRow("bullet") << QStringLiteral("- not a list");
        QTest::newRow("plus") << QStringLiteral("+ not a list");
        QTest::newRow("quote") << QStringLiteral("> not a quote");
        QTest::newRow("rule") << QStringLiteral("***");
        QTest::newRow("setext") << QStringLiteral("===");
        QTest::newRow("table") << QStringLiteral("| a | b |");
        QTest::newRow("backslash") << QStringLiteral("C:\\temp\\ end\\");
        QTest::newRow("indent") << QStringLiteral("    four spaces");
        QTest::newRow("quotes") << QStringLiteral("\"double\" 'single'");
        QTest::newRow("japanese") << QString::fromUtf8("「保存」を押します。＊全角＊");
    }
    void textReadsBackAsTyped() {
        QFETCH(QString, line);
        const QString html = cmark(MarkdownText(line).toUtf8()).trimmed();
        QString expected = asCmarkText(line);
        // Leading spaces stay, as spaces that do not start code.
        expected.replace(QStringLiteral("    "), QString(4, QChar(0xa0)));
        QCOMPARE(html, "<p>" + expected + "</p>");
    }

    void headingStepsAndPictures() {
        CData data;
        AddPage(data, SolidPicture(40, 30, Qt::red), 1,
                QString::fromUtf8("最初の<br />手順 *です*"));
        AddPage(data, CImage(), 2, QStringLiteral("no picture"));
        AddPage(data, SolidPicture(40, 30, Qt::blue), 3, QString());
        const QString path = m_dir.filePath(QString::fromUtf8("my guide (1).md"));
        DocumentOptions options;
        options.title = QString::fromUtf8("操作 <手順>");
        const ExportOutcome outcome = ExportMarkdown(data, path, options);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.message));
        QCOMPARE(outcome.missingPictures, 1);

        const QString html = cmarkFile(path);
        QVERIFY2(html.startsWith(QString::fromUtf8("<h1>操作 &lt;手順&gt;</h1>\n<ol>\n<li>")),
                 qPrintable(html));
        QCOMPARE(html.count(QLatin1String("<ol>")), 1);
        QCOMPARE(html.count(QLatin1String("<li>")), 3);
        QVERIFY2(html.contains(QString::fromUtf8("<p>最初の<br />\n手順 *です*</p>")),
                 qPrintable(html));
        QVERIFY(html.contains(QLatin1String("<p>no picture</p>")));
        // The links resolve to the pictures beside the file.
        static const QRegularExpression img(
            QStringLiteral("<img src=\"([^\"]+)\" alt=\"([^\"]*)\""));
        QStringList sources;
        for (auto m = img.globalMatch(html); m.hasNext();) {
            const auto match = m.next();
            sources << QUrl::fromPercentEncoding(match.captured(1).toUtf8());
        }
        QCOMPARE(sources, (QStringList{QString::fromUtf8("my guide (1)_images/step-1.png"),
                                       QString::fromUtf8("my guide (1)_images/step-3.png")}));
        const QColor colors[] = {Qt::red, Qt::blue};
        for (int i = 0; i < 2; ++i) {
            const QImage picture(m_dir.filePath(sources[i]));
            QCOMPARE(picture.size(), QSize(40, 30));
            QCOMPARE(QColor(picture.pixel(20, 15)), colors[i]);
        }
        // Nothing but the file and its folder: the hidden working folder is gone.
        QCOMPARE(
            QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList{QString::fromUtf8("my guide (1).md"),
                         QString::fromUtf8("my guide (1)_images")}));
    }

    void twoExportsKeepTheirOwnPictures() {
        const QString folder = m_dir.filePath("two");
        QVERIFY(QDir().mkpath(folder));
        CData red, green;
        AddPage(red, SolidPicture(20, 20, Qt::red), 0, QStringLiteral("r"));
        AddPage(green, SolidPicture(20, 20, Qt::green), 0, QStringLiteral("g"));
        QVERIFY(ExportMarkdown(red, folder + "/a.md", DocumentOptions()).Ok());
        QVERIFY(ExportMarkdown(green, folder + "/b.md", DocumentOptions()).Ok());
        QVERIFY(cmarkFile(folder + "/a.md").contains("src=\"a_images/step-1.png\""));
        QVERIFY(cmarkFile(folder + "/b.md").contains("src=\"b_images/step-1.png\""));
        QCOMPARE(QColor(QImage(folder + "/a_images/step-1.png").pixel(5, 5)), QColor(Qt::red));
        QCOMPARE(QColor(QImage(folder + "/b_images/step-1.png").pixel(5, 5)), QColor(Qt::green));
    }

    // Exporting again under the same name: the pictures of steps that are gone
    // go too, files of the user's own in the folder stay, and a cancelled
    // export changes nothing.
    void exportAgain() {
        const QString folder = m_dir.filePath("again");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/g.md";
        CData three;
        for (int i = 0; i < 3; ++i)
            AddPage(three, SolidPicture(10, 10, Qt::red), i, QString());
        QVERIFY(ExportMarkdown(three, path, DocumentOptions()).Ok());
        QFile own(folder + "/g_images/notes.txt");
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray text = before.readAll();
        before.close();

        CData slow;
        for (int i = 0; i < 30; ++i)
            AddPage(slow, NoisePicture(500, 500, uint32_t(i) * 2654435761u + 1), i, QString());
        Cancelling cancel;
        DocumentOptions oneThread;
        oneThread.threads = 1;
        QCOMPARE(ExportMarkdown(slow, path, oneThread, &cancel).status,
                 ExportOutcome::Status::Cancelled);
        QVERIFY(cancel.calls >= 3); // it was running, and reported its end
        QVERIFY(before.open(QIODevice::ReadOnly));
        QCOMPARE(before.readAll(), text);
        before.close();
        QCOMPARE(QColor(QImage(folder + "/g_images/step-1.png").pixel(1, 1)), QColor(Qt::red));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"g.md", "g_images"}));

        CData two;
        for (int i = 0; i < 2; ++i)
            AddPage(two, SolidPicture(10, 10, Qt::green), i, QString());
        QVERIFY(ExportMarkdown(two, path, DocumentOptions()).Ok());
        QCOMPARE(QDir(folder + "/g_images").entryList(QDir::Files),
                 (QStringList{"notes.txt", "step-1.png", "step-2.png"}));
        QCOMPARE(QColor(QImage(folder + "/g_images/step-1.png").pixel(1, 1)), QColor(Qt::green));
    }
};

QTEST_MAIN(TestMarkdownExport)
#include "test_markdownexport.moc"
