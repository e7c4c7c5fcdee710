// The export command as the main window offers it: its enabling rule, and the
// balloon, title and modified flag around a run.
#include "app/cmainframe.h"
#include "app/commandids.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "data/cdata.h"
#include "data/projectfile.h"
#include "guidefixture.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "views/cexportdlg.h"
#include "views/ctutorialdlg.h"
#include "views/exportdialogs.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {
QString g_path;
bool g_balloonVisibleInDialog = true;

QString chooseFile(const FileDialogRequest&) {
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_pBalloon)
        g_balloonVisibleInDialog = frame->m_pBalloon->isVisible();
    return g_path;
}

bool answerSettings(CExportDlg& dlg) {
    dlg.m_title = QStringLiteral("confirmed");
    dlg.m_width = 20;
    dlg.m_height = 10;
    return true;
}

QMessageBox::StandardButton noBox(const QString&, QMessageBox::StandardButtons, const QString&) {
    return QMessageBox::Ok;
}
} // namespace

class TestExportWiring : public QObject {
    Q_OBJECT
    std::unique_ptr<CPictraApp> app;

private slots:
    void init() {
        theData = CData();
        SetMessageBoxHook(noBox);
        SetFileDialogHook(chooseFile);
        SetExportSettingsHook(answerSettings);
        app = std::make_unique<CPictraApp>();
        QVERIFY(app->InitInstance({}));
    }
    void cleanup() {
        app.reset();
        SetFileDialogHook(nullptr);
        SetExportSettingsHook(nullptr);
        SetMessageBoxHook(nullptr);
    }

    void enabledWithAPage() {
        CMainFrame* frame = app->GetMainWnd();
        QAction* exportAction = frame->Action(ID_EXPORT);
        QVERIFY(exportAction);
        QVERIFY(!exportAction->isEnabled());
        AddPage(theData, SolidPicture(40, 30, Qt::red), 0, QString());
        frame->GetDocument()->UpdateAllViews();
        QVERIFY(exportAction->isEnabled());
        theData.pages.clear();
        frame->GetDocument()->UpdateAllViews();
        QVERIFY(!exportAction->isEnabled());
    }

    void runFromTheAction() {
        QTemporaryDir dir;
        g_path = dir.filePath(QStringLiteral("guide.html"));
        CMainFrame* frame = app->GetMainWnd();
        AddPage(theData, SolidPicture(40, 30, Qt::red), 0, QString());
        frame->GetDocument()->UpdateAllViews();
        QVERIFY(frame->m_pBalloon->isVisible());
        g_balloonVisibleInDialog = true;
        frame->Action(ID_EXPORT)->trigger();
        QVERIFY(!g_balloonVisibleInDialog);
        QVERIFY(frame->m_pBalloon->isVisible());
        QVERIFY(QFile::exists(g_path));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("images/image0.jpg"))));
        QCOMPARE(theData.title, QStringLiteral("confirmed"));
        QVERIFY(!frame->GetDocument()->IsModified());
    }

    // While the pictures are written (before the progress dialog is up, when
    // only user input is held back), a dropped file and a recent file do not
    // replace the guide being exported; the recent entry stays. Afterwards a
    // drop is taken again.
    void guideKeptWhileExporting() {
        QTemporaryDir dir;
        CData other;
        AddPage(other, SolidPicture(8, 8, Qt::blue), 0, QStringLiteral("other"));
        const QString otherPath = dir.filePath(QStringLiteral("other.pictra"));
        QVERIFY(WriteProject(otherPath, other).Ok());
        app->AddToRecentFileList(otherPath);
        for (int i = 0; i < 3; ++i)
            AddPage(theData, SolidPicture(40, 30, Qt::red), i, QStringLiteral("page"));
        CMainFrame* frame = app->GetMainWnd();
        frame->GetDocument()->UpdateAllViews();
        g_path = dir.filePath(QStringLiteral("guide.html"));

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(otherPath)});
        const auto dragAccepted = [&] {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            enter.setAccepted(false);
            QCoreApplication::sendEvent(frame, &enter);
            return enter.isAccepted();
        };
        bool enterAccepted = true, dropAccepted = true;
        int pagesDuring = -1;
        QTimer::singleShot(0, frame, [&] {
            enterAccepted = dragAccepted();
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            drop.setAccepted(false);
            QCoreApplication::sendEvent(frame, &drop);
            dropAccepted = drop.isAccepted();
            app->OnOpenRecentFile(0);
            QCoreApplication::processEvents(); // what the drop would have queued
            pagesDuring = theData.PageCount();
        });
        frame->Action(ID_EXPORT)->trigger();
        QCoreApplication::processEvents();

        QCOMPARE(pagesDuring, 3); // the timer ran during the export
        QVERIFY(!enterAccepted);
        QVERIFY(!dropAccepted);
        QCOMPARE(theData.PageCount(), 3);
        QVERIFY(frame->GetDocument()->GetPathName().isEmpty());
        QCOMPARE(app->RecentFiles().Files().value(0), otherPath);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("images/image2.jpg"))));
        QVERIFY(dragAccepted());
    }
};

QTEST_MAIN(TestExportWiring)
#include "test_exportwiring.moc"
