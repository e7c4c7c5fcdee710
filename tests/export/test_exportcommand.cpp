#include "data/cdata.h"
#include "export/exportcommand.h"
#include "guidefixture.h"
#include "messagerecorder.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "views/balloonhost.h"
#include "views/cexportdlg.h"
#include "views/exportdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// What the dialogs are answered with, and what they were asked.
QString g_chosenPath;
FileDialogRequest g_request;
bool g_settingsOk = true;
int g_settingsCalls = 0;
QString g_settingsTitle;
QSize g_settingsSize, g_settingsBase, g_settingsInitial;
QStringList g_movies;

QString chooseFile(const FileDialogRequest& request) {
    g_request = request;
    return g_chosenPath;
}

bool answerSettings(CExportDlg& dlg) {
    ++g_settingsCalls;
    g_settingsBase = QSize(dlg.m_baseWidth, dlg.m_baseHeight);
    g_settingsInitial = QSize(dlg.m_width, dlg.m_height);
    if (!g_settingsTitle.isNull())
        dlg.m_title = g_settingsTitle;
    if (g_settingsSize.isValid()) {
        dlg.m_width = g_settingsSize.width();
        dlg.m_height = g_settingsSize.height();
    }
    return g_settingsOk;
}

class Balloon : public BalloonHost {
public:
    void HideBalloon() override { m_log << QStringLiteral("hide"); }
    void CommitBalloon() override { m_log << QStringLiteral("commit"); }
    QStringList m_log;
};

CData guide(int pages, QSize pictureSize = QSize(64, 48)) {
    CData data;
    data.title = QStringLiteral("before");
    data.targetRect = {0, 0, 64, 48};
    for (int i = 0; i < pages; ++i)
        AddPage(data, RowPicture(pictureSize.width(), pictureSize.height()), i, QString());
    return data;
}
} // namespace

class TestExportCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enablingRule();
    void dialogRequest();
    void dispatch_data();
    void dispatch();
    void settingsCancelled();
    void htmlFileCannotBeWritten();
    void quickExportShowsNoProgress();
    void cancelLeavesPicturesOut();
    void picturesThatCannotBeMadeAreReported_data();
    void picturesThatCannotBeMadeAreReported();

private:
    QTemporaryDir* m_dir = nullptr;
};

void TestExportCommand::init() {
    m_dir = new QTemporaryDir;
    g_chosenPath.clear();
    g_request = {};
    g_settingsOk = true;
    g_settingsCalls = 0;
    g_settingsTitle = QString();
    g_settingsSize = QSize();
    g_messages.clear();
    g_movies.clear();
    SetFileDialogHook(chooseFile);
    SetExportSettingsHook(answerSettings);
    SetMessageBoxHook(RecordMessage);
    SetMovieExportBranch([](const QString& path) { g_movies << path; });
}

void TestExportCommand::cleanup() {
    SetMovieExportBranch({});
    delete m_dir;
}

void TestExportCommand::enablingRule() {
    CData data;
    QVERIFY(!CanExport(data));
    AddPage(data, SolidPicture(2, 2, Qt::red), 0, QString());
    QVERIFY(CanExport(data));
}

void TestExportCommand::dialogRequest() {
    CData data = guide(1);
    Balloon balloon;
    RunExportCommand(data, &balloon, nullptr, nullptr); // cancelled: empty path
    QVERIFY(g_request.save);
    QCOMPARE(g_request.defaultExt, QStringLiteral("html"));
    QVERIFY(g_request.fileName.isEmpty());
    QCOMPARE(NameFiltersFromPairs(g_request.filter),
             QStringList({"HTMLファイル(*.html)", "AVIビデオファイル(*.avi)",
                          "HTMLファイル (1ファイル)(*.html)", "Markdown(*.md)", "PDF(*.pdf)",
                          "ODT文書(*.odt)", "MP4ビデオ(*.mp4)", "WebMビデオ(*.webm)",
                          "GIFアニメーション(*.gif)"}));
    QCOMPARE(balloon.m_log, QStringList({"hide", "commit"}));
    QCOMPARE(g_settingsCalls, 0);
    QCOMPARE(data.title, QStringLiteral("before"));
}

void TestExportCommand::dispatch_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("movie");
    QTest::newRow("html") << "guide.html" << true << false;
    QTest::newRow("upper case HTML") << "guide.HTML" << true << false;
    QTest::newRow("mixed case Avi") << "movie.Avi" << false << true;
    QTest::newRow("htm") << "guide.htm" << false << false;
    QTest::newRow("no extension") << "guide" << false << false;
    QTest::newRow("dotted folder, no extension") << "a.html/guide" << false << false;
    // Only ASCII letters fold: a dotless i or a full-width letter is another name.
    QTest::newRow("non-ASCII look-alike") << QString::fromUtf8("movie.avı") << false << false;
}

void TestExportCommand::dispatch() {
    QFETCH(QString, name);
    QFETCH(bool, html);
    QFETCH(bool, movie);
    QDir(m_dir->path()).mkdir(QStringLiteral("a.html"));
    g_chosenPath = m_dir->filePath(name);
    g_settingsTitle = QString::fromUtf8("新しい題");
    g_settingsSize = QSize(32, 24);
    CData data = guide(2);
    data.targetRect = {100, 200, 740, 680}; // 640 x 480, not the pages' size
    Balloon balloon;
    RunExportCommand(data, &balloon, nullptr, nullptr);

    QCOMPARE(balloon.m_log, QStringList({"hide", "commit"}));
    QVERIFY(g_messages.isEmpty());
    QCOMPARE(g_settingsCalls, html ? 1 : 0);
    QCOMPARE(QFile::exists(g_chosenPath), html);
    QCOMPARE(QFileInfo::exists(m_dir->filePath(QStringLiteral("images"))), html);
    QCOMPARE(g_movies, movie ? QStringList{g_chosenPath} : QStringList());
    QCOMPARE(data.title, html ? QString::fromUtf8("新しい題") : QStringLiteral("before"));
    if (html) {
        QCOMPARE(g_settingsBase, QSize(640, 480));
        QCOMPARE(g_settingsInitial, QSize(640, 480));
        QCOMPARE(QImage(m_dir->filePath(QStringLiteral("images/image1.jpg"))).size(),
                 QSize(32, 24));
    }
}

void TestExportCommand::settingsCancelled() {
    g_chosenPath = m_dir->filePath(QStringLiteral("guide.html"));
    g_settingsOk = false;
    g_settingsTitle = QStringLiteral("changed in the dialog");
    CData data = guide(1);
    Balloon balloon;
    RunExportCommand(data, &balloon, nullptr, nullptr);
    QCOMPARE(g_settingsCalls, 1);
    QVERIFY(!QFile::exists(g_chosenPath));
    QCOMPARE(data.title, QStringLiteral("before"));
    QVERIFY(g_messages.isEmpty());
    QCOMPARE(balloon.m_log, QStringList({"hide", "commit"}));
}

void TestExportCommand::htmlFileCannotBeWritten() {
    g_chosenPath = m_dir->filePath(QStringLiteral("missing/guide.html"));
    g_settingsTitle = QStringLiteral("kept");
    CData data = guide(1);
    Balloon balloon;
    RunExportCommand(data, &balloon, nullptr, nullptr);
    QCOMPARE(g_messages, QStringList{QStringLiteral("失敗しました")});
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("missing"))));
    // The confirmed title is taken before the file is opened.
    QCOMPARE(data.title, QStringLiteral("kept"));
    QCOMPARE(balloon.m_log, QStringList({"hide", "commit"}));
}

void TestExportCommand::quickExportShowsNoProgress() {
    g_chosenPath = m_dir->filePath(QStringLiteral("guide.html"));
    CData data = guide(3);
    bool progressSeen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            progressSeen |= w->objectName() == QStringLiteral("exportProgress") && w->isVisible();
    });
    poll.start(5);
    RunExportCommand(data, nullptr, nullptr, nullptr);
    QVERIFY(!progressSeen);
    QVERIFY(g_messages.isEmpty());
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("images"))).entryList(QDir::Files).size(), 3);
}

void TestExportCommand::cancelLeavesPicturesOut() {
    g_chosenPath = m_dir->filePath(QStringLiteral("guide.html"));
    // Enough large pictures that writing them takes well over half a second.
    // Every page shares one picture, which is stretched to another size.
    const int pages = 2000;
    CData data = guide(0);
    const CImage picture = RowPicture(1600, 1200);
    for (int i = 0; i < pages; ++i)
        AddPage(data, CImage(picture), i, QString());
    data.targetRect = {0, 0, 1920, 1440};
    bool shown = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QStringLiteral("exportProgress") || !w->isVisible())
                continue;
            shown = true;
            if (auto* cancel = w->findChild<QPushButton*>(QStringLiteral("cancel")))
                QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    poll.start(20);
    Balloon balloon;
    RunExportCommand(data, &balloon, nullptr, nullptr);
    QVERIFY(shown);
    const int written =
        QDir(m_dir->filePath(QStringLiteral("images"))).entryList(QDir::Files).size();
    QVERIFY2(written > 0 && written < pages, qPrintable(QString::number(written)));
    QCOMPARE(
        g_messages,
        QStringList{QStringLiteral("書き出しを中止しました。%1 枚の画像が書き出されていません。")
                        .arg(pages - written)});
    // The page itself is complete.
    QFile html(g_chosenPath);
    QVERIFY(html.open(QIODevice::ReadOnly));
    QVERIFY(html.readAll().endsWith("</html>\r\n"));
    QCOMPARE(balloon.m_log, QStringList({"hide", "commit"}));
}

void TestExportCommand::picturesThatCannotBeMadeAreReported_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("blockFolder"); // a file named "images" where the folder goes
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("pageWritten");
    QTest::newRow("too large") << QSize(99999, 99999) << false
                               << QString::fromUtf8("画像の大きさ 99999 x 99999 は大きすぎます。")
                               << false;
    QTest::newRow("no width") << QSize(0, 24) << false
                              << QString::fromUtf8("画像の大きさ 0 x 24 は使えません。") << false;
    QTest::newRow("folder cannot be made")
        << QSize(32, 24) << true << QString::fromUtf8("2 枚の画像を書き出せませんでした。\n")
        << true;
}

// An export whose pictures cannot be made says so: a size no picture can have
// before anything is written, pictures that fail while writing afterwards.
void TestExportCommand::picturesThatCannotBeMadeAreReported() {
    QFETCH(QSize, size);
    QFETCH(bool, blockFolder);
    QFETCH(QString, message);
    QFETCH(bool, pageWritten);
    g_chosenPath = m_dir->filePath(QStringLiteral("guide.html"));
    g_settingsSize = size;
    const QString images = m_dir->filePath(QStringLiteral("images"));
    if (blockFolder) {
        QFile blocker(images);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    CData data = guide(2);
    Balloon balloon;
    RunExportCommand(data, &balloon, nullptr, nullptr);
    QCOMPARE(g_messages.size(), 1);
    QVERIFY2(g_messages[0].startsWith(message), qPrintable(g_messages[0]));
    if (blockFolder) // the cause names the picture's file
        QVERIFY2(g_messages[0].contains(images + QStringLiteral("/image0.jpg")),
                 qPrintable(g_messages[0]));
    QCOMPARE(QFile::exists(g_chosenPath), pageWritten);
    QCOMPARE(QFileInfo(images).isDir(), false);
    QCOMPARE(balloon.m_log, QStringList({"hide", "commit"}));
}

QTEST_MAIN(TestExportCommand)
#include "test_exportcommand.moc"
