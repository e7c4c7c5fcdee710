// A guide of many pages on a real X server, its picture files answering
// slowly on purpose: the window and the page list appear before the pictures
// are read, the list marks those still coming, and the window answers input
// (real key presses) while they are read and while a long save runs; a
// second Ctrl+S during that save does nothing, and quitting asks to wait.
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "data/picturestore.h"
#include "largeguide.h"
#include "platform/messagebox.h"
#include "views/cnameview.h"
#include "views/cworkprogressdlg.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {
constexpr int kPages = 150;
constexpr auto kReadDelay = std::chrono::milliseconds(30);
constexpr auto kWriteDelay = std::chrono::milliseconds(250);

// The files on the disk, slow to read and to write, counting both.
class SlowFiles : public DiskPictureFiles {
public:
    PictureRead Read(const QString& file, CImage& image, FileStamp& stamp) override {
        std::this_thread::sleep_for(kReadDelay);
        ++reads;
        return DiskPictureFiles::Read(file, image, stamp);
    }
    bool Write(const CImage& image, const QString& file, FileCause& cause) override {
        std::this_thread::sleep_for(kWriteDelay);
        ++writes;
        return DiskPictureFiles::Write(image, file, cause);
    }
    std::atomic<int> reads = 0;
    std::atomic<int> writes = 0;
};

void press(const char* keys) {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)});
}

// Makes the window the one the keys go to, as the window manager does.
void activate(QWidget* window) {
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                       QString::number(window->winId())});
}

QStringList g_messages;

// The longest time the event loop went without running a timer of 10 ms.
class Heartbeat : public QObject {
public:
    Heartbeat() {
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = std::max(m_longest, m_since.restart()); });
    }
    void Start() {
        m_longest = 0;
        m_since.start();
        m_timer.start(10);
    }
    qint64 Longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};
} // namespace

class TestLargeGuideX11 : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::shared_ptr<SlowFiles> m_files = std::make_shared<SlowFiles>();
    std::shared_ptr<PictureFiles> m_before;

private slots:
    void initTestCase() {
        m_before = PictureStore::Default().Files();
        PictureStore::Default().SetFiles(m_files);
        SetMessageBoxHook([](const QString& text, QMessageBox::StandardButtons, const QString&) {
            g_messages << text;
            return QMessageBox::Ok;
        });
    }
    void cleanupTestCase() {
        PictureStore::Default().SetFiles(m_before);
        SetMessageBoxHook(nullptr);
    }

    void windowBeforePicturesAndAnsweringThroughout() {
        const QString project = m_dir.filePath(QStringLiteral("Many.pictra"));
        QVERIFY(WriteLargeGuide(project, kPages, 320, 240, 8));
        m_files->reads = 0;

        CPictraApp app;
        QVERIFY(app.InitInstance({project}));
        CMainFrame* frame = app.GetMainWnd();
        CNameView* list = frame->m_pListView;
        CPictraDoc* doc = app.GetDocument();
        // The open read the headers only: the list is full, no picture read.
        QCOMPARE(m_files->reads.load(), 0);
        QCOMPARE(list->topLevelItemCount(), kPages);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(doc->Loader().IsLoading());
        QVERIFY(m_files->reads.load() < kPages / 2);
        // The rows of pictures still coming say so.
        QTRY_VERIFY(list->topLevelItem(kPages - 1)->toolTip(1) ==
                    QString::fromUtf8("画像を読み込んでいます"));

        // Real key presses move through the pages while the pictures come.
        activate(frame);
        QTRY_VERIFY(frame->isActiveWindow());
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        Heartbeat beat;
        beat.Start();
        // (Taking the focus may have made the first row current already.)
        const int start = list->currentIndex().row();
        for (int step = 1; step <= 5; ++step) {
            press("Down");
            QTRY_COMPARE_WITH_TIMEOUT(theData.selectedIndex, start + step, 1000);
        }
        QVERIFY(doc->Loader().IsLoading()); // still reading: the keys came meanwhile
        QVERIFY2(beat.Longest() < 200, qPrintable(QString::number(beat.Longest())));
        QTRY_VERIFY_WITH_TIMEOUT(!doc->Loader().IsLoading(), 60000);
        QCOMPARE(m_files->reads.load(), kPages); // each picture once
        QTRY_VERIFY(list->topLevelItem(kPages - 1)->toolTip(1).isEmpty());
        QCOMPARE(g_messages, QStringList());

        // A save that writes many pictures, slowly: the window keeps
        // answering, the progress dialog comes up, a second Ctrl+S and a
        // request to quit meanwhile start nothing.
        constexpr int kChanged = 90;
        for (int i = 0; i < kChanged; ++i)
            theData.pages[size_t(i)].image = LargeGuidePicture(320, 240, 100 + i);
        doc->SetModifiedFlag(true);
        QSignalSpy saved(doc, &CPictraDoc::Saved);
        QSignalSpy busy(doc, &CPictraDoc::BusyChanged);
        bool dialogShown = false, secondPressed = false, closeRefused = false;
        int beatsDuring = 0;
        QTimer during;
        connect(&during, &QTimer::timeout, this, [&] {
            if (!doc->IsBusy())
                return;
            ++beatsDuring;
            for (auto* dialog : frame->findChildren<CWorkProgressDlg*>())
                dialogShown = dialogShown || dialog->isVisible();
            if (!secondPressed && beatsDuring == 4) {
                secondPressed = true;
                press("ctrl+s");
            }
            if (!closeRefused && beatsDuring == 8)
                closeRefused = !frame->close() && frame->isVisible();
        });
        activate(frame);
        QTRY_VERIFY(frame->isActiveWindow());
        during.start(50);
        beat.Start();
        press("ctrl+s");
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 60000);
        QTest::qWait(500); // room for a second save, were one started
        QCOMPARE(saved.size(), 1);
        QCOMPARE(busy.size(), 2); // one save: busy, then not
        QCOMPARE(m_files->writes.load(), kChanged);
        QVERIFY(secondPressed);
        QVERIFY(dialogShown);
        QVERIFY(closeRefused);
        QCOMPARE(g_messages, QStringList{QString::fromUtf8(
                                 "ガイドを保存しています。終わるまでお待ちください。")});
        QVERIFY2(beat.Longest() < 200, qPrintable(QString::number(beat.Longest())));
        QVERIFY(!doc->IsModified());
        QVERIFY(frame->isVisible());
    }
};

QTEST_MAIN(TestLargeGuideX11)
#include "test_largeguide_x11.moc"
