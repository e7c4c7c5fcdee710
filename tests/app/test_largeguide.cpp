// A guide whose pictures take far more memory than the picture cache may
// hold opens, and every page can be shown in turn, while the process's peak
// memory stays under the cache bound plus a fixed margin (read from
// /proc/self/status; nothing here is timed); so does opening another such
// guide while one is open. Under an address-space limit that leaves less
// than the guide's pictures need, every page is shown.
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "data/picturestore.h"
#include "largeguide.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "processmemory.h"
#include "views/cnameview.h"
#include "views/cpictraview.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps freed memory aside (256 MiB by default) to catch
// uses after free; that would count here as memory the program holds.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0";
}
#endif

namespace {
constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kBound = 32 * kMiB;
// The window, the views' painting of one picture (converted for the
// screen), the pictures the background readers hold while they read them.
constexpr qint64 kMargin = 64 * kMiB;
constexpr int kPages = 64;
constexpr int kWidth = 1600, kHeight = 900; // 4.1 MiB a picture, 264 MiB in all
constexpr int kLimitedPages = 100;          // 412 MiB

// Shows every page of the guide in turn with the keys of the page list;
// false (with a warning) when a page shows neither its picture nor why not.
bool showEveryPage(CPictraApp& app, int pages, int width) {
    CNameView* list = app.GetMainWnd()->m_pListView;
    CPictraView* view = app.GetMainWnd()->m_pImageView;
    for (int i = 0; i < pages; ++i) {
        list->setFocus();
        QTest::keyClick(list, i == 0 ? Qt::Key_Home : Qt::Key_Down);
        if (theData.selectedIndex != i) {
            qWarning("page %d not selected", i);
            return false;
        }
        const StoredPicture& picture = theData.pages[size_t(i)].image;
        const bool settled = QTest::qWaitFor([&] {
            return !picture.HeldPixels().IsNull() || picture.State() == PictureState::NoMemory;
        });
        if (!settled || picture.Size().width() != width) {
            qWarning("page %d: no picture and no reason", i);
            return false;
        }
        if (picture.State() == PictureState::NoMemory)
            continue; // the pane says so; the list marks the row
        const QImage pane = view->viewport()->grab().toImage();
        if (qBlue(pane.pixel(0, 0)) != i % 4) {
            qWarning("page %d shows another picture", i);
            return false;
        }
    }
    return true;
}

} // namespace

class TestLargeGuide : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void scrollingThroughEveryPageStaysWithinTheBound() {
        const QString project = m_dir.filePath(QStringLiteral("Large.pictra"));
        QVERIFY(WriteLargeGuide(project, kPages, kWidth, kHeight));
        SetMessageBoxHook([](const QString& text, QMessageBox::StandardButtons, const QString&) {
            qWarning("unexpected message: %s", qPrintable(text));
            return QMessageBox::Ok;
        });
        PictureStore::Default().SetBound(kBound);
        PictureStore::Default().DropRead();
        QVERIFY(ResetProcessPeak());
        const qint64 before = ProcessStatusBytes("VmRSS:");

        CPictraApp app;
        QVERIFY(app.InitInstance({project}));
        CNameView* list = app.GetMainWnd()->m_pListView;
        QCOMPARE(list->topLevelItemCount(), kPages);
        QVERIFY(showEveryPage(app, kPages, kWidth));
        for (const CDataList& page : theData.pages)
            QCOMPARE_NE(page.image.State(), PictureState::NoMemory);
        QTRY_VERIFY(!app.GetDocument()->Loader().IsLoading());
        const qint64 peak = ProcessStatusBytes("VmHWM:");
        qInfo("%d pages of %.1f MiB: peak %.1f MiB above the start, bound %lld MiB", kPages,
              double(kWidth) * kHeight * 3 / kMiB, double(peak - before) / kMiB, kBound / kMiB);
        QVERIFY(PictureStore::Default().GetUsage().readBytes <= kBound);
        QVERIFY2(peak - before < kBound + kMargin,
                 qPrintable(QStringLiteral("peak %1 MiB").arg((peak - before) / kMiB)));
        SetMessageBoxHook(nullptr);
    }

    // File -> Open while a guide is open: the guide in use keeps its cache
    // while the other opens, and gives it up to it; the two never add up.
    void openingAnotherGuideStaysWithinTheBound() {
        const QString first = m_dir.filePath(QStringLiteral("First.pictra"));
        const QString second = m_dir.filePath(QStringLiteral("Second.pictra"));
        constexpr int kOtherWidth = kWidth - 100; // tells the guides' pictures apart
        QVERIFY(WriteLargeGuide(first, kPages, kWidth, kHeight));
        QVERIFY(WriteLargeGuide(second, kPages, kOtherWidth, kHeight));
        static QString s_chosen;
        s_chosen = second;
        const FileDialogHook dialogBefore =
            SetFileDialogHook([](const FileDialogRequest&) { return s_chosen; });
        SetMessageBoxHook([](const QString& text, QMessageBox::StandardButtons, const QString&) {
            qWarning("unexpected message: %s", qPrintable(text));
            return QMessageBox::Ok;
        });
        PictureStore::Default().SetBound(kBound);
        PictureStore::Default().DropRead();
        QVERIFY(ResetProcessPeak());
        const qint64 before = ProcessStatusBytes("VmRSS:");

        CPictraApp app;
        QVERIFY(app.InitInstance({first}));
        CPictraDoc* doc = app.GetDocument();
        QVERIFY(showEveryPage(app, kPages / 2, kWidth));
        QTRY_VERIFY(!doc->Loader().IsLoading());
        QVERIFY(PictureStore::Default().GetUsage().readBytes > kBound / 2); // the cache is in use

        doc->OnFileOpen();
        QCOMPARE(doc->GetPathName(), second);
        QCOMPARE(app.GetMainWnd()->m_pListView->topLevelItemCount(), kPages);
        QVERIFY(showEveryPage(app, kPages, kOtherWidth));
        QTRY_VERIFY(!doc->Loader().IsLoading());
        const qint64 peak = ProcessStatusBytes("VmHWM:");
        qInfo("two guides of %d pages one after the other: peak %.1f MiB above the start", kPages,
              double(peak - before) / kMiB);
        QVERIFY(PictureStore::Default().GetUsage().readBytes <= kBound);
        QVERIFY2(peak - before < kBound + kMargin,
                 qPrintable(QStringLiteral("peak %1 MiB").arg((peak - before) / kMiB)));
        SetMessageBoxHook(nullptr);
        SetFileDialogHook(dialogBefore);
    }

    // Less address space than the guide's pictures take: the cache bound
    // follows what the limit leaves, and every page is shown in turn.
    void addressSpaceLimitShowsEveryPage() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("an address-space limit leaves the address sanitizer no room to work");
#endif
        constexpr int headroomMib = 384;
        const QString project = m_dir.filePath(QStringLiteral("Limited.pictra"));
        QVERIFY(QFileInfo::exists(project) ||
                WriteLargeGuide(project, kLimitedPages, kWidth, kHeight));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PICTRA_TEST_LIMITED_GUIDE"), project);
        env.insert(QStringLiteral("PICTRA_TEST_HEADROOM_MIB"), QString::number(headroomMib));
        // The limit is for the pictures: the allocator's reservation for each
        // thread (64 MiB of address space, up to eight times the cores) would
        // make it a measure of the machine's cores instead.
        env.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(90000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit); // no crash, no abort
        const QByteArray out = child.readAllStandardOutput().trimmed();
        const QList<QByteArray> counts = out.split(' ');
        QVERIFY2(child.exitCode() == 0 && counts.size() == 3, out.constData());
        const int shown = counts[0].toInt(), starved = counts[1].toInt(),
                  messages = counts[2].toInt();
        qInfo("%d MiB of room: %d pages shown, %d short of memory", headroomMib, shown, starved);
        QCOMPARE(shown, kLimitedPages);
        QCOMPARE(starved, 0);
        QCOMPARE(messages, 0);
    }
};

// In a process of its own, under an address-space limit of what it uses
// now plus headroom: opens the guide, shows every page and prints the pages
// shown, those short of memory and the messages given.
int walkLimitedGuide(int argc, char** argv, const QString& project, qint64 headroom) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    static int s_messages = 0;
    SetMessageBoxHook([](const QString& text, QMessageBox::StandardButtons, const QString&) {
        if (text.contains(QString::fromUtf8("メモリが足りない")))
            ++s_messages;
        else
            qWarning("unexpected message: %s", qPrintable(text));
        return QMessageBox::Ok;
    });
    CPictraApp app;
    // The store takes its bound from what the limit leaves when it is first used.
    const rlim_t limit = rlim_t(ProcessStatusBytes("VmSize:") + headroom);
    const rlimit as{limit, limit};
    if (setrlimit(RLIMIT_AS, &as) != 0)
        return 2;
    if (!app.InitInstance({project}))
        return 3;
    if (!showEveryPage(app, kLimitedPages, kWidth))
        return 4;
    if (!QTest::qWaitFor([&] { return !app.GetDocument()->Loader().IsLoading(); }, 60000))
        return 5;
    QTest::qWait(100); // the message comes through the event loop
    int shown = 0, starved = 0;
    for (const CDataList& page : theData.pages) {
        if (page.image.State() == PictureState::NoMemory)
            ++starved;
        else
            ++shown;
    }
    std::printf("%d %d %d\n", shown, starved, s_messages);
    return 0;
}

int main(int argc, char** argv) {
    if (const QString project = qEnvironmentVariable("PICTRA_TEST_LIMITED_GUIDE");
        !project.isEmpty())
        return walkLimitedGuide(argc, argv, project,
                                qEnvironmentVariableIntValue("PICTRA_TEST_HEADROOM_MIB") * kMiB);
    QApplication app(argc, argv);
    TestLargeGuide test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_largeguide.moc"
