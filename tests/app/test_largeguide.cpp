// A guide whose pictures take far more memory than the picture cache may
// hold opens, and every page can be shown in turn, while the process's peak
// memory stays under the cache bound plus a fixed margin (read from
// /proc/self/status; nothing here is timed).
#include "app/cmainframe.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "data/picturestore.h"
#include "largeguide.h"
#include "platform/messagebox.h"
#include "views/cnameview.h"
#include "views/cpictraview.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

qint64 statusBytes(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Starts the peak (VmHWM) again from what the process holds now.
bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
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
        QVERIFY(resetPeak());
        const qint64 before = statusBytes("VmRSS:");

        CPictraApp app;
        QVERIFY(app.InitInstance({project}));
        CMainFrame* frame = app.GetMainWnd();
        CNameView* list = frame->m_pListView;
        CPictraView* view = frame->m_pImageView;
        QCOMPARE(list->topLevelItemCount(), kPages);
        for (int i = 0; i < kPages; ++i) {
            list->setFocus();
            QTest::keyClick(list, i == 0 ? Qt::Key_Home : Qt::Key_Down);
            QCOMPARE(theData.selectedIndex, i);
            // Shown: the pane paints the page's own first pixel.
            QTRY_VERIFY(!theData.pages[size_t(i)].image.HeldPixels().IsNull());
            const QImage pane = view->viewport()->grab().toImage();
            QCOMPARE(qBlue(pane.pixel(0, 0)), i % 4);
        }
        QTRY_VERIFY(!app.GetDocument()->Loader().IsLoading());
        const qint64 peak = statusBytes("VmHWM:");
        qInfo("%d pages of %.1f MiB: peak %.1f MiB above the start, bound %lld MiB", kPages,
              double(kWidth) * kHeight * 3 / kMiB, double(peak - before) / kMiB, kBound / kMiB);
        QVERIFY(PictureStore::Default().GetUsage().readBytes <= kBound);
        QVERIFY2(peak - before < kBound + kMargin,
                 qPrintable(QStringLiteral("peak %1 MiB").arg((peak - before) / kMiB)));
        SetMessageBoxHook(nullptr);
    }
};

QTEST_MAIN(TestLargeGuide)
#include "test_largeguide.moc"
