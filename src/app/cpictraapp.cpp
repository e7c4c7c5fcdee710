#include "app/cpictraapp.h"

#include "app/caboutdlg.h"
#include "app/cmainframe.h"
#include "app/commandservice.h"
#include "app/cpictradoc.h"
#include "app/manual.h"
#include "data/guideinuse.h"
#include "data/guideread.h"
#include "data/picturestore.h"
#include "platform/messagebox.h"
#include "platform/qttranslations.h"
#include "platform/shellregistration.h"
#include "views/ctutorialdlg.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <cstdio>

CPictraApp* theApp = nullptr;

namespace {
// Keeps the balloon, which stays above every window, hidden while a dialog or
// a message of the application is up, and shows it again afterwards.
class BalloonAway {
public:
    explicit BalloonAway(CMainFrame* frame)
        : m_balloon(frame ? frame->m_pBalloon : nullptr),
          m_shown(m_balloon && m_balloon->isVisible()) {
        if (m_shown)
            m_balloon->hide();
    }
    ~BalloonAway() {
        if (m_shown)
            m_balloon->show();
    }
    BalloonAway(const BalloonAway&) = delete;
    BalloonAway& operator=(const BalloonAway&) = delete;

private:
    CTutorialDlg* m_balloon;
    bool m_shown;
};
} // namespace

QString ModuleDirectory() {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString RegistryRemovedMessage() {
    return CPictraApp::tr("レジストリを削除しました。");
}

CPictraApp::CPictraApp() {
    theApp = this;
}

CPictraApp::~CPictraApp() {
    // The window and its views go before the document they show, and the
    // commands that reach the window before it.
    m_commands.reset();
    m_pMainWnd.reset();
    m_pDocument.reset();
    if (theApp == this)
        theApp = nullptr;
}

bool CPictraApp::InitInstance(const QStringList& args, std::unique_ptr<GuideReadAhead> readAhead) {
    // Qt brings up its own libraries; what remains is ours, in this order:
    // the language of the interface (Qt's texts with it), the settings key,
    // the recent files, the document, the file type, the command line, the
    // window.
    QString why, badChoice;
    UseInterfaceLanguage(&why, &badChoice);
    if (!why.isEmpty())
        std::fprintf(stderr, "pictra: %s\n", qPrintable(why));
    if (!badChoice.isEmpty())
        std::fprintf(stderr, "pictra: %s\n", qPrintable(badChoice));
    QCoreApplication::setOrganizationName(QStringLiteral("Nemor Pictra Application"));
    QCoreApplication::setApplicationName(QStringLiteral("Pictra"));
    m_recentFiles.ReadList();
    ApplyPictureCacheSetting();

    m_pDocument = std::make_unique<CPictraDoc>();
    m_pDocument->SetReadAhead(std::move(readAhead));

    m_pMainWnd = std::make_unique<CMainFrame>(m_pDocument.get());
    // The balloon comes up after the window: it then neither waits for the
    // guide to open nor is hidden and shown again around its messages.
    if (!m_pMainWnd->Create(CMainFrame::Balloon::WaitsForFrame))
        return false;

    const QString project = args.value(0);
    if (project.isEmpty()) {
        m_pDocument->SetDefaultTitle();
        if (!m_pDocument->OnNewDocument())
            return false;
        m_pDocument->InitialUpdateAllViews();
    } else if (!OpenDocumentFile(project)) {
        // An open the user called off starts the program with an empty guide.
        if (!m_pDocument->OpenWasCancelled() || !m_pDocument->OnNewDocument())
            return false;
        m_pDocument->InitialUpdateAllViews();
    }

    m_pMainWnd->show();
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
    m_pMainWnd->setAcceptDrops(true);
    m_pMainWnd->ShowWaitingBalloon();

    // The file type is registered once the window is up: nothing before needs
    // it, and drawing its icons to compare them with the files would hold the
    // window back. An installed package's entries serve the desktop already;
    // the user's own would shadow them and stay behind when it is removed.
    QTimer::singleShot(0, this, [] {
        QString problem;
        if (!InstalledForDesktop(QCoreApplication::applicationFilePath()) &&
            !RegisterShellFileTypes(QCoreApplication::applicationFilePath(), &problem))
            std::fprintf(stderr, "pictra: file type not registered: %s\n", qPrintable(problem));
    });

    // Without a session bus there is nobody to send commands; a bus that
    // refuses the service is worth a word.
    m_commands = std::make_unique<CommandService>(*m_pMainWnd);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && !m_commands->Register(bus, &why))
        std::fprintf(stderr, "pictra: commands from other processes not available: %s\n",
                     qPrintable(why));
    return true;
}

void CPictraApp::ApplyPictureCacheSetting() {
    QSettings settings;
    bool ok = false;
    const qint64 mib = settings.value(QString::fromLatin1(kPictureCacheKey)).toLongLong(&ok);
    if (ok && mib > 0)
        PictureStore::Default().SetBound(mib * 1024 * 1024);
}

int CPictraApp::ExitInstance() {
    m_recentFiles.WriteList();
    return 0;
}

bool CPictraApp::OpenDocumentFile(const QString& path) {
    if (!m_pDocument)
        return false;
    // Hidden while the guide opens, the balloon covers none of the questions
    // and messages of the open.
    BalloonAway away(m_pMainWnd.get());
    return m_pDocument->OpenDocumentFile(path) == CPictraDoc::OpenOutcome::Opened;
}

void CPictraApp::AddToRecentFileList(const QString& path) {
    m_recentFiles.Add(path);
    // Kept at once, so a crash loses nothing; a guide named on the command
    // line is kept as soon as the window is up, whose showing does not wait
    // for the settings file to reach the disk.
    if (m_pMainWnd && m_pMainWnd->isVisible())
        m_recentFiles.WriteList();
    else
        QTimer::singleShot(0, this, [this] { m_recentFiles.WriteList(); });
    emit recentFilesChanged();
}

void CPictraApp::OnOpenRecentFile(int index) {
    const QStringList& files = m_recentFiles.Files();
    // Nothing is opened while an export reads the guide; the entry stays.
    if (index < 0 || index >= files.size() || !m_pDocument || IsGuideInUse())
        return;
    // A copy: saving the guide in use first may reorder the list.
    const QString file = files[index];
    BalloonAway away(m_pMainWnd.get());
    // An entry that no longer opens leaves the list; one whose open the user
    // called off (or whose guide in use could not be saved first) stays.
    if (m_pDocument->OpenDocumentFile(file) == CPictraDoc::OpenOutcome::Failed) {
        m_recentFiles.Remove(int(m_recentFiles.Files().indexOf(file)));
        m_recentFiles.WriteList();
        emit recentFilesChanged();
    }
}

void CPictraApp::OnAppAbout() {
    BalloonAway away(m_pMainWnd.get());
    CAboutDlg dialog(m_pMainWnd.get());
    dialog.exec();
}

void CPictraApp::OnHelp() {
    OpenManual(ModuleDirectory());
}

void CPictraApp::OpenManual(const QString& programDir) {
    const QString manual = FindManual(programDir);
    QString problem;
    if (manual.isEmpty())
        problem = tr("マニュアル %1 が見つかりませんでした。").arg(InstalledManualPath(programDir));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        problem = tr("マニュアル %1 をブラウザーで開けませんでした。").arg(manual);
    if (problem.isEmpty())
        return;
    BalloonAway away(m_pMainWnd.get());
    PictraMessageBox(problem, QMessageBox::Ok, QMessageBox::Warning, m_pMainWnd.get());
}

void CPictraApp::OnRemoveRegistry() {
    UnregisterShellFileTypes();
    PictraMessageBox(RegistryRemovedMessage(), QMessageBox::Ok, QMessageBox::Warning,
                     m_pMainWnd.get());
}
