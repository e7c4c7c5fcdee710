#include "app/commandline.h"
#include "app/headlesscommand.h"
#include "data/projectfile.h"
#include "data/projectmessages.h"
#include "guidefixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A project of two 200 x 100 pages, title "手順書", target rectangle as given.
QString writeProject(const QString& folder, const QString& name, CRect target) {
    CData data;
    data.title = QString::fromUtf8("手順書");
    data.targetRect = target;
    AddPage(data, SolidPicture(200, 100, Qt::red), 0, QString::fromUtf8("最初"));
    AddPage(data, SolidPicture(200, 100, Qt::blue), 1, QString());
    data.nextCaptureNumber = 2;
    const QString path = folder + u'/' + name;
    return WriteProject(path, data).Ok() ? path : QString();
}

// The HTML export as the command line gives it: the arguments after "--export".
int RunHtmlExportCommand(const QStringList& args, QString& out, QString& err) {
    return RunHeadlessCommand(ParseHtmlExportArguments(args), out, err);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestHtmlExportCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void titleOption();
    void bareProjectName();
    void failures();
    void fixtures_data();
    void fixtures();
    void sizeLimit();
    void usage_data();
    void usage();

private:
    QTemporaryDir m_dir;
    QString m_project;     // target 640 x 480
    QString m_emptyTarget; // target rectangle empty
};

void TestHtmlExportCommand::initTestCase() {
    m_project = writeProject(m_dir.path(), QStringLiteral("guide.pictra"), {10, 20, 650, 500});
    m_emptyTarget = writeProject(m_dir.path(), QStringLiteral("empty.pictra"), {});
    QVERIFY(!m_project.isEmpty() && !m_emptyTarget.isEmpty());
}

void TestHtmlExportCommand::sizes_data() {
    QTest::addColumn<bool>("emptyTarget");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("size");
    QTest::newRow("defaults: target size") << false << QStringList() << QSize(640, 480);
    QTest::newRow("width alone") << false << QStringList{"--width", "800"} << QSize(800, 600);
    QTest::newRow("height alone") << false << QStringList{"--height", "240"} << QSize(320, 240);
    QTest::newRow("both") << false << QStringList{"--height", "50", "--width", "70"}
                          << QSize(70, 50);
    QTest::newRow("empty target: first page") << true << QStringList() << QSize(200, 100);
    QTest::newRow("empty target, width alone")
        << true << QStringList{"--width", "100"} << QSize(100, 50);
}

void TestHtmlExportCommand::sizes() {
    QFETCH(bool, emptyTarget);
    QFETCH(QStringList, options);
    QFETCH(QSize, size);
    QTemporaryDir out;
    const QString html = out.filePath(QStringLiteral("page.html"));
    QString stdOut, stdErr;
    const int code = RunHtmlExportCommand(
        QStringList{html, emptyTarget ? m_emptyTarget : m_project} + options, stdOut, stdErr);
    QVERIFY2(code == 0, qPrintable(stdErr));
    QVERIFY(stdErr.isEmpty());
    QVERIFY(stdOut.contains(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    for (int i = 0; i < 2; ++i) {
        const QImage picture(out.filePath(QStringLiteral("images/image%1.jpg").arg(i)));
        QCOMPARE(picture.size(), size);
    }
    // The project's title is the default.
    QVERIFY(readAll(html).contains(QString::fromUtf8("<h1>手順書</h1>").toUtf8()));
}

void TestHtmlExportCommand::titleOption() {
    QTemporaryDir out;
    const QString html = out.filePath(QStringLiteral("page.html"));
    QString stdOut, stdErr;
    QCOMPARE(RunHtmlExportCommand({"--title", QString::fromUtf8("新しい題 & <b>"), html, m_project},
                                  stdOut, stdErr),
             0);
    const QByteArray page = readAll(html);
    QVERIFY(page.contains(QString::fromUtf8("<title>新しい題 & <b></title>").toUtf8()));
    QVERIFY(page.contains(QString::fromUtf8("<br />最初</p>").toUtf8()));
}

// Run in the guide's own folder with the bare file name, the export finds the
// pictures beside it, as with "./guide.pictra".
void TestHtmlExportCommand::bareProjectName() {
    QTemporaryDir out;
    const QString html = out.filePath(QStringLiteral("page.html"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    QString stdOut, stdErr;
    const int code = RunHtmlExportCommand({html, QStringLiteral("guide.pictra")}, stdOut, stdErr);
    QDir::setCurrent(before);
    QVERIFY2(code == 0, qPrintable(stdErr));
    const QImage first(out.filePath(QStringLiteral("images/image0.jpg")));
    const QImage second(out.filePath(QStringLiteral("images/image1.jpg")));
    QVERIFY(qRed(first.pixel(320, 240)) > 200 && qBlue(first.pixel(320, 240)) < 60);
    QVERIFY(qBlue(second.pixel(320, 240)) > 200 && qRed(second.pixel(320, 240)) < 60);
}

void TestHtmlExportCommand::failures() {
    QString stdOut, stdErr;
    // A project that does not exist: the message of opening a project.
    QCOMPARE(RunHtmlExportCommand({m_dir.filePath("out.html"), m_dir.filePath("none.pictra")},
                                  stdOut, stdErr),
             1);
    CData unread;
    const QString none = m_dir.filePath("none.pictra");
    QCOMPARE(stdErr, OpenErrorMessage(ReadProject(none, unread)) + u'\n');
    QVERIFY(stdErr.contains(none));
    QVERIFY(!QFile::exists(m_dir.filePath("out.html")));
    // An HTML file that cannot be written.
    stdErr.clear();
    const QString html = m_dir.filePath(QStringLiteral("no/such/folder/out.html"));
    QCOMPARE(RunHtmlExportCommand({html, m_project}, stdOut, stdErr), 1);
    QVERIFY2(stdErr.contains(QString::fromUtf8("失敗しました")) && stdErr.contains(html),
             qPrintable(stdErr));
    // and why: the folder is missing.
    QVERIFY2(stdErr.contains(html + QString::fromUtf8(" に正しくないパスが含まれています。")),
             qPrintable(stdErr));
    // A size no picture can have.
    stdErr.clear();
    QCOMPARE(RunHtmlExportCommand({m_dir.filePath("big.html"), m_project, "--width", "2000000000",
                                   "--height", "2000000000"},
                                  stdOut, stdErr),
             1);
    QVERIFY(stdErr.contains(QStringLiteral("too large")));
    // Pictures that cannot be written: a file holds the name of their folder.
    stdErr.clear();
    stdOut.clear();
    QTemporaryDir blocked;
    QFile blocker(blocked.filePath(QStringLiteral("images")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QCOMPARE(RunHtmlExportCommand({blocked.filePath("out.html"), m_project}, stdOut, stdErr), 1);
    QVERIFY2(stdErr.contains(QString::fromUtf8("枚の画像を書き出せませんでした。")) &&
                 stdErr.contains(blocked.filePath(QStringLiteral("images/image0.jpg"))),
             qPrintable(stdErr));
    QVERIFY(stdOut.isEmpty());
}

// Guides as they were found: the sizes their target rectangles give are
// checked by the pictures' own check, and nothing overflows on the way.
void TestHtmlExportCommand::fixtures_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // 16384 x 40000: more pixels than a picture may have.
    QTest::newRow("size too large") << "size-accepted-then-refused.pictra" << 1
                                    << "pictra: the picture size 16384x40000 is too large\n";
    // A rectangle whose width does not fit 32 bits, in a guide of no pages.
    QTest::newRow("rectangle overflows") << "rect-overflow.pictra" << 0 << QString();
}

void TestHtmlExportCommand::fixtures() {
    QFETCH(QString, fixture);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir out;
    const QString guide = out.filePath(fixture);
    QVERIFY(
        QFile::copy(QStringLiteral(PICTRA_SOURCE_DIR "/tests/export/fixtures/") + fixture, guide));
    const QString html = out.filePath(QStringLiteral("page.html"));
    QString stdOut, stdErr;
    QCOMPARE(RunHtmlExportCommand({html, guide}, stdOut, stdErr), code);
    if (code != 0) {
        QCOMPARE(stdErr, message);
        QVERIFY(!QFile::exists(html));
    } else {
        QVERIFY(readAll(html).startsWith("<!DOCTYPE html>"));
    }
}

// Sizes either side of the pictures' limit: the command line refuses what the
// writer could not make, before anything is written.
void TestHtmlExportCommand::sizeLimit() {
    QTemporaryDir out;
    const QString html = out.filePath(QStringLiteral("page.html"));
    const int width = 16384;
    const int rows = int(CImage::kMaxPixels / width);
    QString stdOut, stdErr;
    QCOMPARE(RunHtmlExportCommand({html, m_project, "--width", QString::number(width), "--height",
                                   QString::number(rows + 1)},
                                  stdOut, stdErr),
             1);
    QVERIFY(stdErr.contains(QStringLiteral("too large")));
    QVERIFY(!QFile::exists(html));
    QVERIFY(CImage::SizeFits(width, rows));
}

void TestHtmlExportCommand::usage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("output only") << QStringList{"out.html"};
    QTest::newRow("three files") << QStringList{"a.html", "b.pictra", "c"};
    QTest::newRow("unknown option") << QStringList{"a.html", "b.pictra", "--depth", "3"};
    QTest::newRow("width not a number") << QStringList{"a.html", "b.pictra", "--width", "8x"};
    QTest::newRow("width zero") << QStringList{"a.html", "b.pictra", "--width", "0"};
    QTest::newRow("height negative") << QStringList{"a.html", "b.pictra", "--height", "-5"};
    QTest::newRow("title without text") << QStringList{"a.html", "b.pictra", "--title"};
    QTest::newRow("width twice") << QStringList{"a.html", "b.pictra", "--width",
                                                "1",      "--width",  "2"};
}

void TestHtmlExportCommand::usage() {
    QFETCH(QStringList, args);
    QString stdOut, stdErr;
    QCOMPARE(RunHtmlExportCommand(args, stdOut, stdErr), 2);
    QVERIFY2(stdErr.startsWith(QLatin1String("pictra: ")) &&
                 stdErr.contains(QLatin1String("\nusage: pictra --export OUT.html FILE.pictra")),
             qPrintable(stdErr));
    QVERIFY(stdOut.isEmpty());
}

QTEST_GUILESS_MAIN(TestHtmlExportCommand)
#include "test_htmlexportcommand.moc"
