// The export command as the main window offers it: its enabling rule, and the
// balloon, title and modified flag around a run.
#include "app/cmainframe.h"
#include "app/commandids.h"
#include "app/cpictraapp.h"
#include "capture/ctutorialdlg.h"
#include "data/cdata.h"
#include "data/cpictradoc.h"
#include "export/cexportdlg.h"
#include "export/exportcommand.h"
#include "guidefixture.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_MAIN(TestExportWiring)
#include "test_exportwiring.moc"
