// The export command with the one-file formats: the file type chosen in the
// save dialog and the extension decide the format, each asks the settings it
// needs, and failures, stops and pages without pictures are told.
#include "data/cdata.h"
#include "export/exportcommand.h"
#include "export/sharedexportbranch.h"
#include "guidefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The command's host, answering as told and noting what it was asked.
class Host : public ExportHost {
public:
    PathChoice choice;
    bool ok = true;
    bool stop = false;
    QStringList asked;
    DocumentExportSettings document;
    MovieExportSettings movie;
    QSize answerSize;
    QStringList warnings, informations;

    PathChoice AskExportPath() override { return choice; }
    bool AskHtmlSettings(HtmlExportSettings& s) override {
        asked << "html";
        s.width = s.height = 8;
        return ok;
    }
    bool AskMovieSettings(MovieExportSettings& s) override {
        asked << "movie";
        movie = s;
        if (answerSize.isValid()) {
            s.width = answerSize.width();
            s.height = answerSize.height();
        }
        s.frameSeconds = 3;
        return ok;
    }
    bool AskDocumentSettings(DocumentExportSettings& s) override {
        asked << "document";
        document = s;
        s.title = QStringLiteral("new title");
        s.paper = PaperSize::Letter;
        return ok;
    }
    std::unique_ptr<ExportProgress> ShowProgress() override {
        struct Progress : ExportProgress {
            bool stop;
            bool Step(int, int) override { return !stop; }
        };
        auto p = std::make_unique<Progress>();
        p->stop = stop;
        return p;
    }
    bool RecordMovie(const QString&) override { return true; }
    void ShowWarning(const QString& text) override { warnings << text; }
    void ShowInformation(const QString& text) override { informations << text; }
};

CData guide() {
    CData data;
    data.title = QStringLiteral("before");
    data.targetRect = {0, 0, 40, 30};
    AddPage(data, SolidPicture(40, 30, Qt::red), 0, QStringLiteral("one"));
    AddPage(data, SolidPicture(40, 30, Qt::blue), 1, QStringLiteral("two"));
    return data;
}
} // namespace

class TestSharedExportBranch : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void fileTypes() {
        // The two first, then the seven, as the file dialog lists them.
        const QStringList pairs = QString::fromUtf8(kExportFilter).split(u'|');
        QStringList names;
        for (int i = 0; i + 1 < pairs.size(); i += 2)
            names << pairs[i];
        QCOMPARE(
            names,
            QStringList({QString::fromUtf8("HTMLファイル(*.html)"),
                         QString::fromUtf8("AVIビデオファイル(*.avi)"),
                         QString::fromUtf8("HTMLファイル (1ファイル)(*.html)"),
                         QString::fromUtf8("Markdown(*.md)"), QString::fromUtf8("PDF(*.pdf)"),
                         QString::fromUtf8("ODT文書(*.odt)"), QString::fromUtf8("MP4ビデオ(*.mp4)"),
                         QString::fromUtf8("WebMビデオ(*.webm)"),
                         QString::fromUtf8("GIFアニメーション(*.gif)")}));
        QCOMPARE(names[kSingleFileHtmlType], QString::fromUtf8("HTMLファイル (1ファイル)(*.html)"));
    }

    void kinds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("html, HTML type") << "a.html" << 0 << int(ExportKind::Html);
        QTest::newRow("html, one-file type")
            << "a.html" << kSingleFileHtmlType << int(ExportKind::SingleHtml);
        QTest::newRow("html, PDF type") << "a.HTML" << 4 << int(ExportKind::Html);
        QTest::newRow("pdf, any type") << "a.pdf" << 0 << int(ExportKind::Pdf);
        QTest::newRow("md") << "a.md" << 3 << int(ExportKind::Markdown);
        QTest::newRow("odt") << "a.Odt" << -1 << int(ExportKind::Odt);
        QTest::newRow("mp4") << "a.mp4" << 6 << int(ExportKind::Mp4);
        QTest::newRow("webm") << "a.webm" << 7 << int(ExportKind::WebM);
        QTest::newRow("gif") << "a.GIF" << 8 << int(ExportKind::Gif);
        QTest::newRow("avi") << "a.avi" << 1 << int(ExportKind::Movie);
        QTest::newRow("htm") << "a.htm" << kSingleFileHtmlType << int(ExportKind::None);
        QTest::newRow("markdown spelled out") << "a.markdown" << 3 << int(ExportKind::None);
    }
    void kinds() {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, kind);
        QCOMPARE(int(ExportKindOf(name, type)), kind);
    }

    // The one-file type with an .html name writes the one-file page, the
    // HTML type the page with its folder of pictures.
    void htmlByFileType() {
        CData data = guide();
        Host host;
        host.choice = {m_dir.filePath("one.html"), kSingleFileHtmlType};
        RunExportCommand(data, host);
        QCOMPARE(host.asked, QStringList{"document"});
        QFile one(m_dir.filePath("one.html"));
        QVERIFY(one.open(QIODevice::ReadOnly));
        QVERIFY(one.readAll().contains("data:image/png;base64,"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("images")));
        QCOMPARE(data.title, QStringLiteral("new title"));

        Host withPictures;
        withPictures.choice = {m_dir.filePath("two.html"), 0};
        RunExportCommand(data, withPictures);
        QCOMPARE(withPictures.asked, QStringList{"html"});
        QVERIFY(QFileInfo::exists(m_dir.filePath("images/image0.jpg")));
    }

    // The documents start from the capture target and the saved paper; the
    // PDF keeps the paper chosen.
    void documentSettings() {
        CData data = guide();
        SavePaperSize(PaperSize::A4);
        Host host;
        host.choice = {m_dir.filePath("g.pdf"), 4};
        RunExportCommand(data, host);
        QCOMPARE(host.document.kind, ExportKind::Pdf);
        QCOMPARE(host.document.title, QStringLiteral("before"));
        QCOMPARE(QSize(host.document.width, host.document.height), QSize(40, 30));
        QCOMPARE(host.document.paper, PaperSize::A4);
        QVERIFY(host.warnings.isEmpty());
        QVERIFY(QFileInfo(m_dir.filePath("g.pdf")).size() > 0);
        QCOMPARE(SavedPaperSize(), PaperSize::Letter);
    }

    // A movie keeps its settings in the guide, as the AVI movie does.
    void movieSettings() {
        CData data = guide();
        data.frameSeconds = 7;
        Host host;
        host.answerSize = QSize(20, 16);
        host.choice = {m_dir.filePath("m.webm"), 7};
        RunExportCommand(data, host);
        QCOMPARE(host.asked, QStringList{"movie"});
        QCOMPARE(host.movie.frameSeconds, 7);
        QCOMPARE(QSize(host.movie.width, host.movie.height), QSize(40, 30));
        QCOMPARE(data.frameSeconds, 3);
        QCOMPARE(QSize(data.outputWidth, data.outputHeight), QSize(20, 16));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(' ')));
        QVERIFY(QFileInfo(m_dir.filePath("m.webm")).size() > 0);
    }

    // What the user is told: nothing asked when the settings are cancelled, a
    // stop, a failure with its reason, and pages without a picture.
    void whatIsTold() {
        CData data = guide();
        Host cancelled;
        cancelled.ok = false;
        cancelled.choice = {m_dir.filePath("c.odt"), 5};
        RunExportCommand(data, cancelled);
        QVERIFY(!QFile::exists(m_dir.filePath("c.odt")));
        QCOMPARE(data.title, QStringLiteral("before"));
        QVERIFY(cancelled.warnings.isEmpty() && cancelled.informations.isEmpty());

        Host stopped;
        stopped.stop = true;
        stopped.choice = {m_dir.filePath("s.md"), 3};
        RunExportCommand(data, stopped);
        QCOMPARE(stopped.informations.size(), 1);
        QVERIFY(!QFile::exists(m_dir.filePath("s.md")));

        Host failed;
        failed.choice = {m_dir.filePath("missing/f.gif"), 8};
        RunExportCommand(data, failed);
        QCOMPARE(failed.warnings.size(), 1);
        QVERIFY2(failed.warnings[0].contains("f.gif"), qPrintable(failed.warnings[0]));

        AddPage(data, CImage(), 2, QStringLiteral("no picture"));
        Host missing;
        missing.choice = {m_dir.filePath("p.mp4"), 6};
        RunExportCommand(data, missing);
        QCOMPARE(missing.warnings.size(), 1);
        QVERIFY(missing.warnings[0].contains(QString::fromUtf8("1 ページ")));
    }
};

QTEST_MAIN(TestSharedExportBranch)
#include "test_sharedexportbranch.moc"
