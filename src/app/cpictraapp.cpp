#include "app/cpictraapp.h"

#include "app/caboutdlg.h"
#include "app/cmainframe.h"
#include "capture/ctutorialdlg.h"
#include "data/cpictradoc.h"
#include "data/guideinuse.h"
#include "platform/messagebox.h"
#include "platform/shellregistration.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include <cstdio>

CPictraApp* theApp = nullptr;

QString ModuleDirectory() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString RegistryRemovedMessage() {
    return QString::fromUtf8("レジストリを削除しました。");
}

CPictraApp::CPictraApp() {
    theApp = this;
}

CPictraApp::~CPictraApp() {
    // The window and its views go before the document they show.
    m_pMainWnd.reset();
    m_pDocument.reset();
    if (theApp == this)
        theApp = nullptr;
}

bool CPictraApp::InitInstance(const QStringList& args) {
    // Qt brings up its own libraries; what remains is ours, in this order:
    // the settings key, the recent files, the document, the file type, the
    // command line, the window.
    QCoreApplication::setOrganizationName(QStringLiteral("Nemor Pictra Application"));
    QCoreApplication::setApplicationName(QStringLiteral("Pictra"));
    m_recentFiles.ReadList();

    m_pDocument = std::make_unique<CPictraDoc>();

    QString why;
    if (!RegisterShellFileTypes(QCoreApplication::applicationFilePath(), &why))
        std::fprintf(stderr, "pictra: file type not registered: %s\n", qPrintable(why));

    m_pMainWnd = std::make_unique<CMainFrame>(m_pDocument.get());
    if (!m_pMainWnd->Create())
        return false;

    const QString project = args.value(0);
    if (project.isEmpty()) {
        m_pDocument->SetDefaultTitle();
        if (!m_pDocument->OnNewDocument())
            return false;
        m_pDocument->InitialUpdateAllViews();
    } else if (!OpenDocumentFile(project)) {
        return false;
    }

    m_pMainWnd->show();
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
    m_pMainWnd->setAcceptDrops(true);
    return true;
}

int CPictraApp::ExitInstance() {
    m_recentFiles.WriteList();
    return 0;
}

bool CPictraApp::OpenDocumentFile(const QString& path) {
    return m_pDocument && m_pDocument->OpenDocumentFile(path) == CPictraDoc::OpenOutcome::Opened;
}

void CPictraApp::AddToRecentFileList(const QString& path) {
    m_recentFiles.Add(path);
    m_recentFiles.WriteList(); // kept at once, so a crash loses nothing
    emit recentFilesChanged();
}

void CPictraApp::OnOpenRecentFile(int index) {
    const QStringList& files = m_recentFiles.Files();
    // Nothing is opened while an export reads the guide; the entry stays.
    if (index < 0 || index >= files.size() || !m_pDocument || IsGuideInUse())
        return;
    // A copy: saving the guide in use first may reorder the list.
    const QString file = files[index];
    // An entry that no longer opens leaves the list; one whose open the user
    // called off (or whose guide in use could not be saved first) stays.
    if (m_pDocument->OpenDocumentFile(file) == CPictraDoc::OpenOutcome::Failed) {
        m_recentFiles.Remove(int(m_recentFiles.Files().indexOf(file)));
        m_recentFiles.WriteList();
        emit recentFilesChanged();
    }
}

void CPictraApp::OnAppAbout() {
    CTutorialDlg* balloon = m_pMainWnd ? m_pMainWnd->m_pBalloon : nullptr;
    if (balloon)
        balloon->hide();
    CAboutDlg dialog(m_pMainWnd.get());
    dialog.exec();
    if (balloon)
        balloon->show();
}

void CPictraApp::OnHelp() {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(ModuleDirectory() + QStringLiteral("Pictra.chm")));
}

void CPictraApp::OnRemoveRegistry() {
    UnregisterShellFileTypes();
    PictraMessageBox(RegistryRemovedMessage(), QMessageBox::Ok, QMessageBox::Warning,
                     m_pMainWnd.get());
}
