// The recording run in the main window: the recorder's messages, the timer
// under the prompt, the list following the pages, the movie export branch.
#include "app/cmainframe.h"
#include "app/commandids.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "data/cdata.h"
#include "data/projectfile.h"
#include "export/exportcommand.h"
#include "export/moviefile.h"
#include "ffmpegtools.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "views/ccompressordlg.h"
#include "views/cmoviedlg.h"
#include "views/cnameview.h"
#include "views/cpictraview.h"
#include "views/exportdialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {
const QString kPrompt = QStringLiteral("録画を途中でやめるか、録画が終了したら[OK]してください");

struct Message {
    QString text;
    QString caption;
};
QList<Message> g_messages;
// What the user does while the prompt is up; by default waits for the end.
std::function<bool()> g_pressOkWhen;
QList<int> g_listRows; // the list's current row at each change seen under the prompt
// The movie file as it is on disk when OK is pressed: a crash at that moment
// would leave exactly these bytes.
QString g_moviePath;
QByteArray g_movieAtOk;

MovieCompressor g_choice;
bool g_chooseOk = true;
bool choose(MovieCompressor& choice) {
    if (g_chooseOk)
        choice = g_choice;
    return g_chooseOk;
}

CPictraView* view() {
    return GetMainFrame()->m_pImageView;
}
CNameView* list() {
    return GetMainFrame()->m_pListView;
}
QTimer* recordTimer() {
    return view()->findChild<QTimer*>("recordTimer");
}

bool runFinished() {
    return recordTimer() && !recordTimer()->isActive();
}

QMessageBox::StandardButton answer(const QString& text, QMessageBox::StandardButtons,
                                   const QString& caption) {
    g_messages << Message{text, caption};
    if (text != kPrompt)
        return QMessageBox::Ok;
    // The prompt's own event loop would deliver the timer's ticks; so does this.
    QElapsedTimer clock;
    clock.start();
    const auto pressWhen = g_pressOkWhen ? g_pressOkWhen : runFinished;
    g_listRows << list()->currentIndex().row();
    while (!pressWhen() && clock.elapsed() < 60000) {
        QCoreApplication::processEvents();
        if (const int row = list()->currentIndex().row(); g_listRows.last() != row)
            g_listRows << row;
    }
    if (QFile movie(g_moviePath); !g_moviePath.isEmpty() && movie.open(QIODevice::ReadOnly))
        g_movieAtOk = movie.readAll();
    return QMessageBox::Ok;
}

int g_settingsCalls = 0;
int g_dialogSeconds = 0, g_dialogBase[2] = {}, g_dialogSize[2] = {};
bool g_settingsOk = true;
int g_newSeconds = 2, g_newWidth = 32, g_newHeight = 24;
bool answerSettings(CMovieDlg& d) {
    ++g_settingsCalls;
    g_dialogSeconds = d.m_frameSeconds;
    g_dialogBase[0] = d.m_baseWidth;
    g_dialogBase[1] = d.m_baseHeight;
    g_dialogSize[0] = d.m_width;
    g_dialogSize[1] = d.m_height;
    d.m_frameSeconds = g_newSeconds;
    d.m_width = g_newWidth;
    d.m_height = g_newHeight;
    return g_settingsOk;
}

QString g_chosenPath;
QString chooseFile(const FileDialogRequest&) {
    return g_chosenPath;
}

MovieStep g_failStep = MovieStep::None;
bool failStep(MovieStep step) {
    return step == g_failStep;
}

CImage picture(int width, int height, QColor color) {
    CImage image;
    image.Create(width, height);
    image.image().fill(color);
    return image;
}

QStringList texts() {
    QStringList out;
    for (const Message& m : g_messages)
        out << m.text;
    return out;
}

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor centre(const QImage& frame) {
    return frame.pixelColor(frame.width() / 2, 5);
}
} // namespace

class TestMovieRecording : public QObject {
    Q_OBJECT
    std::unique_ptr<CPictraApp> app;
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }
    // Three pages: full size, as wide but less tall, of another width.
    void threePages() {
        theData.pages.emplace_back(picture(64, 48, Qt::red), 0, "one");
        theData.pages.emplace_back(picture(64, 30, Qt::green), 1, "two");
        theData.pages.emplace_back(picture(90, 70, Qt::blue), 2, "three");
        theData.targetRect = {0, 0, 64, 48};
        theData.outputWidth = 64;
        theData.outputHeight = 48;
        app->GetDocument()->UpdateAllViews();
    }

private slots:
    void init();
    void cleanup();
    void completeRun_data();
    void completeRun();
    void realPromptDeliversTheTicks();
    void stopEarlyKeepsWholePages();
    void guideKeptWhileRecording();
    void noSecondsStillStepsThrough();
    void openFailureShowsOnlyItsMessage_data();
    void openFailureShowsOnlyItsMessage();
    void cancelledChoiceShowsNothing();
    void writeFailureIsReported();
    void exportBranchTakesTheSettings();
    void exportBranchCancelled();
    void exportCommandRunsTheMovieBranch();
};

void TestMovieRecording::init() {
    theData = CData();
    g_messages.clear();
    g_listRows.clear();
    g_moviePath.clear();
    g_movieAtOk.clear();
    g_pressOkWhen = nullptr;
    g_choice = MovieCompressor{};
    g_chooseOk = true;
    g_settingsCalls = 0;
    g_settingsOk = true;
    g_newSeconds = 2;
    g_newWidth = 32;
    g_newHeight = 24;
    g_failStep = MovieStep::None;
    dir = std::make_unique<QTemporaryDir>();
    SetMessageBoxHook(answer);
    SetCompressorChoiceHook(choose);
    SetMovieSettingsHook(answerSettings);
    SetFileDialogHook(chooseFile);
    app = std::make_unique<CPictraApp>();
    QVERIFY(app->InitInstance({}));
}

void TestMovieRecording::cleanup() {
    app.reset();
    SetMessageBoxHook(nullptr);
    SetCompressorChoiceHook(nullptr);
    SetMovieSettingsHook(nullptr);
    SetFileDialogHook(nullptr);
    SetMovieFaultHook(nullptr);
}

void TestMovieRecording::completeRun_data() {
    QTest::addColumn<bool>("mjpg");
    QTest::newRow("DIB") << false;
    QTest::newRow("MJPG") << true;
}

// Three pages of 5 seconds: the run ends by itself with the last page, the
// list follows every page, and the last page stays selected and shown. The
// movie is complete before the prompt is answered: OK changes no byte of it.
void TestMovieRecording::completeRun() {
    QFETCH(bool, mjpg);
    threePages();
    theData.frameSeconds = 5;
    g_choice = mjpg ? MovieCompressor{AviCodec::Mjpg, 90} : MovieCompressor{};
    g_moviePath = path("run.avi");
    QVERIFY(view()->RecordMovie(path("run.avi")));

    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages[0].text, kPrompt);
    QCOMPARE(g_messages[0].caption, QString("Pictra"));
    QCOMPARE(theData.selectedIndex, 2);
    QCOMPARE(g_listRows, QList<int>({0, 1, 2}));
    QCOMPARE(list()->currentIndex().row(), 2);
    QVERIFY(!view()->m_pRecorder);
    QVERIFY(!recordTimer()->isActive());
    QCOMPARE(view()->GetTotalSize(), QSize(90, 70)); // the last page drawn set the scroll size
    // The page the list shows selected is the one shown and acted on.
    QVERIFY(near(view()->viewport()->grab().toImage().pixelColor(10, 10), Qt::blue, 0));
    QVERIFY(GetMainFrame()->Action(ID_MOVE_UP)->isEnabled());
    QVERIFY(!GetMainFrame()->Action(ID_MOVE_DOWN)->isEnabled());

    // What a crash at the prompt would have left is the whole movie.
    QFile movie(path("run.avi")), atOk(path("at-ok.avi"));
    QVERIFY(movie.open(QIODevice::ReadOnly));
    QVERIFY(!g_movieAtOk.isEmpty());
    QVERIFY(movie.readAll() == g_movieAtOk);
    QVERIFY(atOk.open(QIODevice::WriteOnly) && atOk.write(g_movieAtOk) == g_movieAtOk.size());
    atOk.close();
    const ProbedMovie probe = ProbeMovie(path("at-ok.avi"));
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QCOMPARE(probe.codec, QString(mjpg ? "mjpeg" : "rawvideo"));
    QCOMPARE(probe.frames, 15);
    QCOMPARE(probe.duration, 15.0);
    const std::vector<QImage> frames = DecodeMovie(path("at-ok.avi"), 64, 48);
    QCOMPARE(frames.size(), size_t(15));
    const int tolerance = mjpg ? 12 : 0;
    for (int i = 0; i < 15; ++i) {
        const QColor expected[] = {Qt::red, Qt::green, Qt::blue};
        QVERIFY2(near(centre(frames[size_t(i)]), expected[i / 5], tolerance),
                 qPrintable(QString::number(i)));
    }
    // Below the less tall second page the first page's rows remain; the
    // stretched third page fills the whole frame.
    QVERIFY(near(frames[7].pixelColor(30, 40), Qt::red, tolerance));
    QVERIFY(near(frames[12].pixelColor(63, 47), Qt::blue, tolerance));
}

// Without the test's hook: the real modal message box's event loop delivers
// the ticks; a user presses its OK once the run has finished.
void TestMovieRecording::realPromptDeliversTheTicks() {
    threePages();
    theData.frameSeconds = 2;
    SetMessageBoxHook(nullptr);
    QString promptText;
    QTimer user;
    connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && runFinished()) {
            promptText = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    user.start(10);
    QVERIFY(view()->RecordMovie(path("real.avi")));
    QCOMPARE(promptText, kPrompt);
    QCOMPARE(theData.selectedIndex, 2);
    QCOMPARE(ProbeMovie(path("real.avi")).frames, 6);
}

void TestMovieRecording::stopEarlyKeepsWholePages() {
    threePages();
    theData.frameSeconds = 4;
    g_pressOkWhen = [] { return theData.selectedIndex >= 2; };
    QVERIFY(view()->RecordMovie(path("early.avi")));
    QCOMPARE(theData.selectedIndex, 2);
    QVERIFY(!recordTimer()->isActive());
    const ProbedMovie probe = ProbeMovie(path("early.avi"));
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QCOMPARE(probe.frames, 8);
}

// Under the prompt nothing replaces the guide being recorded.
void TestMovieRecording::guideKeptWhileRecording() {
    CData other;
    other.pages.emplace_back(picture(8, 8, Qt::yellow), 0, "other");
    const QString otherPath = path("other.pictra");
    QVERIFY(WriteProject(otherPath, other).Ok());
    threePages();
    theData.frameSeconds = 1;
    bool opened = true;
    g_pressOkWhen = [&] {
        opened = app->OpenDocumentFile(otherPath);
        return runFinished();
    };
    QVERIFY(view()->RecordMovie(path("kept.avi")));
    QVERIFY(!opened);
    QCOMPARE(theData.PageCount(), 3);
    QCOMPARE(ProbeMovie(path("kept.avi")).frames, 3);
    // Once the run is over the file opens.
    QVERIFY(app->OpenDocumentFile(otherPath));
    QCOMPARE(theData.PageCount(), 1);
}

void TestMovieRecording::noSecondsStillStepsThrough() {
    threePages();
    theData.frameSeconds = 0;
    QVERIFY(view()->RecordMovie(path("none.avi")));
    QCOMPARE(theData.selectedIndex, 2);
    QCOMPARE(g_listRows, QList<int>({0, 1, 2}));
    const ProbedMovie probe = ProbeMovie(path("none.avi"));
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QCOMPARE(probe.frames, 0);
}

void TestMovieRecording::openFailureShowsOnlyItsMessage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("forced");
    QTest::addColumn<QString>("message");
    const int none = int(MovieStep::None);
    QTest::newRow("a: file") << "missing/m.avi" << 64 << none
                             << "保存するファイルが開けませんでした。";
    QTest::newRow("b: stream") << "m.avi" << 64 << int(MovieStep::CreateStream)
                               << "編集用ストリームが作られませんでした。";
    QTest::newRow("c: compressor") << "m.avi" << 64 << int(MovieStep::MakeCompressor)
                                   << "圧縮ストリームの作成に失敗しました。";
    QTest::newRow("d: format") << "m.avi" << 64 << int(MovieStep::SetFormat)
                               << "ストリームのフォーマットを設定するのに失敗しました。";
    QTest::newRow("e: window DC") << "m.avi" << 64 << int(MovieStep::GetWindowDC)
                                  << "HDCが取得できませんでした。";
    QTest::newRow("f: memory DC") << "m.avi" << 64 << int(MovieStep::MakeMemoryDC)
                                  << "メモリDCが作れませんでした。";
    QTest::newRow("g: release DC")
        << "m.avi" << 64 << int(MovieStep::ReleaseWindowDC) << "HDCを開放できませんでした。";
    QTest::newRow("h: surface, width 0") << "m.avi" << 0 << none << "HBITMAPが作れませんでした。";
}

// A failed opening: its message captioned "エラー" and nothing else, no run,
// no prompt, no file, the selection left alone.
void TestMovieRecording::openFailureShowsOnlyItsMessage() {
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, forced);
    QFETCH(QString, message);
    threePages();
    theData.selectedIndex = 1;
    theData.outputWidth = width;
    g_failStep = MovieStep(forced);
    SetMovieFaultHook(failStep);
    QVERIFY(view()->RecordMovie(dir->filePath(file)));
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages[0].text, message);
    QCOMPARE(g_messages[0].caption, QString("エラー"));
    QCOMPARE(theData.selectedIndex, 1);
    QVERIFY(!view()->m_pRecorder);
    QVERIFY(!view()->m_hRecordDC);
    QVERIFY(!recordTimer());
    QVERIFY(QDir(dir->path()).isEmpty());
}

void TestMovieRecording::cancelledChoiceShowsNothing() {
    threePages();
    theData.selectedIndex = 1;
    g_chooseOk = false;
    QVERIFY(view()->RecordMovie(path("m.avi")));
    QVERIFY(g_messages.isEmpty());
    QCOMPARE(theData.selectedIndex, 1);
    QVERIFY(!recordTimer());
    QVERIFY(!QFileInfo::exists(path("m.avi")));
}

// The disk fills up during the run: the run stops, the command says
// "失敗しました" after the prompt, and no broken movie is left.
void TestMovieRecording::writeFailureIsReported() {
    threePages();
    g_newSeconds = 3;
    g_newWidth = 64;
    g_newHeight = 48;
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 40 * 1024; // the headers and the first page's 3 frames take 32 KB
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    RunMovieExport(theData, view(), path("full.avi"), nullptr);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(texts(), QStringList({kPrompt, "失敗しました"}));
    QCOMPARE(theData.selectedIndex, 2); // stopped after the page that failed
    QVERIFY(!QFileInfo::exists(path("full.avi")));
}

void TestMovieRecording::exportBranchTakesTheSettings() {
    threePages();
    theData.frameSeconds = 5;
    theData.targetRect = {10, 20, 74, 68}; // 64 x 48
    theData.outputWidth = 999;
    g_newSeconds = 2;
    g_newWidth = 32;
    g_newHeight = 24;
    const bool modified = app->GetDocument()->IsModified();
    RunMovieExport(theData, view(), path("b.avi"), nullptr);
    QCOMPARE(g_settingsCalls, 1);
    QCOMPARE(g_dialogSeconds, 5);
    QCOMPARE(g_dialogBase[0], 64); // from the target, not the last movie
    QCOMPARE(g_dialogBase[1], 48);
    QCOMPARE(g_dialogSize[0], 64);
    QCOMPARE(g_dialogSize[1], 48);
    QCOMPARE(theData.frameSeconds, 2);
    QCOMPARE(theData.outputWidth, 32);
    QCOMPARE(theData.outputHeight, 24);
    QCOMPARE(app->GetDocument()->IsModified(), modified);
    QCOMPARE(texts(), QStringList{kPrompt});
    const ProbedMovie probe = ProbeMovie(path("b.avi"));
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QCOMPARE(probe.width, 32);
    QCOMPARE(probe.height, 24);
    QCOMPARE(probe.frames, 6);
}

void TestMovieRecording::exportBranchCancelled() {
    threePages();
    theData.frameSeconds = 5;
    g_settingsOk = false;
    RunMovieExport(theData, view(), path("c.avi"), nullptr);
    QCOMPARE(theData.frameSeconds, 5);
    QCOMPARE(theData.outputWidth, 64);
    QVERIFY(g_messages.isEmpty());
    QVERIFY(QDir(dir->path()).isEmpty());
}

// The export command runs the movie branch for a name ending in ".AVI".
void TestMovieRecording::exportCommandRunsTheMovieBranch() {
    threePages();
    g_newSeconds = 1;
    g_chosenPath = path("guide.AVI");
    RunExportCommand(theData, GetMainFrame(), view(), GetMainFrame());
    QCOMPARE(g_settingsCalls, 1);
    QCOMPARE(texts(), QStringList{kPrompt});
    QCOMPARE(ProbeMovie(g_chosenPath).frames, 3);
}

QTEST_MAIN(TestMovieRecording)
#include "test_movierecording.moc"
