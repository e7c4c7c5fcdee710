// The one-file HTML page: alone in a folder, opened in real headless
// Chromium, every picture loads and every text shows exactly as typed.
#include "chromiumtools.h"
#include "data/cdata.h"
#include "export/singlehtmlexport.h"
#include "guidefixture.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kTitle = QString::fromUtf8("手順 <b>&amp; \"引用\" 'x'");
const QString kText1 = QString::fromUtf8("赤い <script>alert(1)</script> & \"OK\"");
const QString kText3 = QString::fromUtf8("一行目<br />二行目 <i>斜体</i><BR>三行目");

// How Chromium writes a text node back: & < > and no-break spaces as
// references, quotes as they are.
QString serialized(const QString& text) {
    QString s = text;
    s.replace(u'&', QStringLiteral("&amp;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    return s;
}

class Cancelling : public ExportProgress {
public:
    bool Step(int, int) override { return false; }
};

class Counting : public ExportProgress {
public:
    int calls = 0, last = -1, total = -1;
    bool Step(int done, int all) override {
        ++calls;
        last = done;
        total = all;
        return true;
    }
};
} // namespace

class TestSingleHtmlExport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    CData m_data;

    void makeGuide() {
        // Taller than the box, wider, and smaller: each is fitted into it.
        AddPage(m_data, SolidPicture(160, 200, Qt::red), 4, kText1);
        AddPage(m_data, SolidPicture(300, 100, Qt::green), 2, QString());
        AddPage(m_data, SolidPicture(50, 50, Qt::blue), 9, kText3);
    }

private slots:
    void initTestCase() { makeGuide(); }

    void opensAloneInChromium() {
        if (ChromiumProgram().isEmpty())
            QFAIL("chromium is needed to test the exported page");
        const QString page = m_dir.filePath(QStringLiteral("alone/guide.html"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("alone")));
        DocumentOptions options;
        options.title = kTitle;
        options.pictureBox = QSize(160, 90);
        Counting progress;
        const ExportOutcome outcome = ExportSingleFileHtml(m_data, page, options, &progress);
        QVERIFY2(outcome.Ok(), qPrintable(outcome.message));
        QCOMPARE(progress.last, 3);
        QCOMPARE(progress.total, 3);
        QCOMPARE(QDir(m_dir.filePath("alone"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"guide.html"});

        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // Nothing is fetched from anywhere: every source is inside the file.
        static const QRegularExpression src(QStringLiteral("(src|href)=\"([^\"]*)\""));
        int pictures = 0;
        for (auto m = src.globalMatch(html); m.hasNext();) {
            const QString value = m.next().captured(2);
            QVERIFY2(value.startsWith(QLatin1String("data:image/")), qPrintable(value.left(60)));
            ++pictures;
        }
        QCOMPARE(pictures, 3);

        const QString profile = m_dir.filePath(QStringLiteral("profile"));
        const QString dom = QString::fromUtf8(RunChromium(page, profile, {"--dump-dom"}));
        QVERIFY2(dom.contains("<h1>" + serialized(kTitle) + "</h1>"), qPrintable(dom.left(2000)));
        QVERIFY(dom.contains("<title>" + serialized(kTitle) + "</title>"));
        QVERIFY(dom.contains("<p>" + serialized(kText1) + "</p>"));
        QVERIFY2(dom.contains(QString::fromUtf8(
                     "<p>一行目<br>二行目 &lt;i&gt;斜体&lt;/i&gt;<br>三行目</p>")),
                 qPrintable(dom));
        QVERIFY(!dom.contains(QLatin1String("<script")));
        QVERIFY(!dom.contains(QLatin1String("<i>")));
        QCOMPARE(dom.count(QLatin1String("<li>")), 3);

        const QString shotPath = m_dir.filePath(QStringLiteral("shot.png"));
        RunChromium(page, profile, {"--window-size=800,1400", "--screenshot=" + shotPath});
        const QImage shot = QImage(shotPath).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shot.isNull());
        const struct {
            QColor color;
            QSize size;
        } expected[] = {{Qt::red, {72, 90}}, {Qt::green, {160, 53}}, {Qt::blue, {90, 90}}};
        int previousBottom = -1;
        for (const auto& e : expected) {
            const QRect box = ColorBox(shot, e.color);
            QVERIFY2(box.isValid(), qPrintable(e.color.name() + " picture not shown"));
            QCOMPARE(box.size(), e.size);
            QVERIFY(box.top() > previousBottom);
            previousBottom = box.bottom();
        }
    }

    // Narrow windows get the pictures scaled down to their width.
    void fitsANarrowWindow() {
        CData data;
        AddPage(data, SolidPicture(1200, 300, Qt::blue), 0, QStringLiteral("wide"));
        const QString page = m_dir.filePath(QStringLiteral("narrow/wide.html"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("narrow")));
        QVERIFY(ExportSingleFileHtml(data, page, DocumentOptions()).Ok());
        const QString shotPath = m_dir.filePath(QStringLiteral("narrow.png"));
        RunChromium(page, m_dir.filePath(QStringLiteral("profile2")),
                    {"--window-size=400,800", "--screenshot=" + shotPath});
        const QImage shot = QImage(shotPath).convertToFormat(QImage::Format_RGB32);
        const QRect box = ColorBox(shot, Qt::blue);
        QVERIFY(box.isValid());
        QVERIFY2(box.right() < 400 && box.width() > 200, qPrintable(QString::number(box.width())));
        // Proportions kept: 4 to 1.
        QVERIFY(std::abs(box.width() - 4 * box.height()) <= 8);
    }

    // A cancelled export leaves the earlier file as it was, and nothing else.
    void cancelledLeavesTheEarlierFile() {
        const QString folder = m_dir.filePath("keep");
        QVERIFY(QDir().mkpath(folder));
        const QString page = folder + "/guide.html";
        QFile old(page);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier");
        old.close();
        Cancelling progress;
        QCOMPARE(ExportSingleFileHtml(m_data, page, DocumentOptions(), &progress).status,
                 ExportOutcome::Status::Cancelled);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"guide.html"});
    }

    // A file that cannot be made is a failure that says which and why.
    void unwritablePlaceFails() {
        QFile blocker(m_dir.filePath("plainfile"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const ExportOutcome outcome =
            ExportSingleFileHtml(m_data, m_dir.filePath("plainfile/guide.html"), DocumentOptions());
        QCOMPARE(outcome.status, ExportOutcome::Status::Failed);
        QVERIFY2(outcome.message.contains(QLatin1String("guide.html")),
                 qPrintable(outcome.message));
    }

    // A page without a picture keeps its step and its text.
    void pageWithoutPicture() {
        CData data;
        AddPage(data, CImage(), 0, QStringLiteral("no picture"));
        AddPage(data, SolidPicture(20, 10, Qt::red), 1, QString());
        const QString page = m_dir.filePath(QStringLiteral("missing.html"));
        const ExportOutcome outcome = ExportSingleFileHtml(data, page, DocumentOptions());
        QVERIFY(outcome.Ok());
        QCOMPARE(outcome.missingPictures, 1);
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        QCOMPARE(html.count("<li>"), 2);
        QCOMPARE(html.count("<img "), 1);
        QVERIFY(html.contains("<li>\n<p>no picture</p></li>"));
    }
};

QTEST_MAIN(TestSingleHtmlExport)
#include "test_singlehtmlexport.moc"
