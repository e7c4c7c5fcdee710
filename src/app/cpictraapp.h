#pragma once

#include "data/guideread.h"
#include "platform/recentfilelist.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CMainFrame;
class CPictraDoc;
class CommandService;

// The application object: start-up, the recent-file list and the commands of
// the Help menu. It owns the one document and the main window.
class CPictraApp : public QObject {
    Q_OBJECT
public:
    CPictraApp();
    ~CPictraApp() override;

    // Start-up in its fixed order; args are the command-line arguments after
    // the program name. False when the program should end at once. The guide
    // args name may be read ahead already (readAhead, of its absolute path).
    bool InitInstance(const QStringList& args, std::unique_ptr<GuideReadAhead> readAhead = {});
    // Writes the recent-file list back; the window and document go.
    int ExitInstance();

    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }
    CPictraDoc* GetDocument() const { return m_pDocument.get(); }

    // Opens a project the way the recent-file list, the command line and
    // dropped files do (the document asks about unsaved changes first).
    bool OpenDocumentFile(const QString& path);
    void AddToRecentFileList(const QString& path);
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }

    void OnAppAbout();
    // Opens the manual in the browser; says so when it is missing or no
    // browser takes it.
    void OnHelp();
    // The same for a program in programDir (ending in "/").
    void OpenManual(const QString& programDir);
    void OnRemoveRegistry();
    void OnOpenRecentFile(int index);

    // The setting of the memory the pictures read from their files may take
    // together, in MiB (absent: the picture store's default).
    static constexpr const char* kPictureCacheKey = "Pictures/CacheMiB";

signals:
    void recentFilesChanged();

private:
    void ApplyPictureCacheSetting();

    CRecentFileList m_recentFiles{4};
    std::unique_ptr<CPictraDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    // The commands of other processes (pictra --capture...), on the session bus.
    std::unique_ptr<CommandService> m_commands;
};

// The one application object while it exists, else nullptr.
extern CPictraApp* theApp;

// The program file's folder, ending in "/".
QString ModuleDirectory();

// The message the removal of the file-type registration reports.
QString RegistryRemovedMessage();
