#pragma once

#include "capture/capturecommands.h"
#include "platform/desktop.h"
#include "views/balloonhost.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class CaptureControls;
class CNameView;
class CPictraDoc;
class CPictraView;
class CTargetWnd;
class CTutorialDlg;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QWindow;

// The program's one top-level window: menu, toolbar, the page list above the
// page picture, the status bar. It owns the balloon and holds what the other
// parts of the program reach through the main window.
class EditMenu;

class CMainFrame : public QMainWindow, public BalloonHost, public DesktopObserver {
    Q_OBJECT
public:
    explicit CMainFrame(CPictraDoc* document);
    ~CMainFrame() override;

    // Builds bars, balloon, splitter and views; false when any part fails.
    // The balloon shows at once, or, when it waits for the frame, once
    // ShowWaitingBalloon is called (after the frame is shown).
    enum class Balloon { Shown, WaitsForFrame };
    bool Create(Balloon balloon = Balloon::Shown);
    void ShowWaitingBalloon();

    CNameView* m_pListView = nullptr;    // row 0 of the splitter; not owned
    CPictraView* m_pImageView = nullptr; // row 1 of the splitter; not owned
    CTutorialDlg* m_pBalloon = nullptr;  // owned, see m_balloon
    CTargetWnd* m_pTargetWnd = nullptr;  // the capture target, none until picked
    WId m_hTargetWnd = 0;
    bool m_bTargetRegion = false; // the target is the region targetRect (Wayland), no window

    CPictraDoc* GetDocument() const { return m_pDocument; }

    // The action of a command id (shared by its menu item, toolbar button and
    // shortcut), nullptr for an id the window does not have.
    QAction* Action(int id) const;
    // Sets the rule that enables the command; rules run after every document
    // update and selection change and before a menu opens.
    void SetEnablingRule(int id, std::function<bool()> rule);
    void UpdateCommandUI();

    // Shows the balloon, takes the text of its edit box as the balloon's edit
    // text, closes the edit box and lays the balloon out for that text.
    void CommitBalloon() override;
    void HideBalloon() override;

    // Command 32777: picks the capture target and sizes it.
    void OnPickForegroundWindow();
    // Command 32771: captures the target with the balloon into a new page.
    void OnCapture();
    // A new capture of the target in the place of the selected page's
    // picture (Edit menu); what the user was told.
    QString Recapture();

    // The target and capture commands as the toolbar and the commands of
    // other processes run them, with the target given as an area for the
    // latter too (TargetArea). Each returns what the user was told when the
    // command could not be carried out, else an empty text. While one runs,
    // another is not started.
    QString Pick();
    QString Capture();
    QString Target(const QRect& area);
    // The capture with a delay of its own (Capture takes the one set) and,
    // for a capture started from another program, the focus left alone.
    QString Capture(CaptureOptions options);
    // The capture settings, the global shortcut and step recording.
    CaptureControls* Controls() const { return m_controls.get(); }
    bool IsCommandRunning() const { return m_commandRunning; }

    // What the desktop layer tells while it copies: the status bar says what
    // it waits for; its questions belong to this window while it is shown.
    void DesktopWaiting(const QString& text) override;
    WId DesktopQuestionParent() const override;
    void DesktopNotice(const QString& text) override;

    // The three appearance commands.
    void OnBalloonColor();
    void OnLineColor();
    void OnFont();

    // Hides the balloon and asks the document whether it may close; when the
    // close is refused the balloon comes back. True when the window closes.
    bool OnClose();

    // The caption: the document title, " - " and the program's title, with
    // "*" before it while the guide is modified.
    void UpdateFrameTitle();
    // Rebuilds the recent-file entries of the File menu.
    void UpdateRecentFileMenu();

    QToolBar* ToolBar() const { return m_wndToolBar; }
    // The status bar's pane that names the capture target, left of the
    // indicators; the text stays until the next pick.
    void ShowTargetStatus(const QString& text);

signals:
    // A target or capture command has ended.
    void CaptureCommandFinished();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    bool CreateToolBar();
    void CreateStatusBar();
    bool CreateClient();
    void OnColorCommand(bool line);
    void FocusPane(int step);
    void UpdateIndicators();
    void PlaceAtTopLeft();

    CPictraDoc* m_pDocument;
    std::unique_ptr<CTutorialDlg> m_balloon;
    std::unique_ptr<CaptureControls> m_controls;
    QSplitter* m_wndSplitter = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentEnd = nullptr; // the separator after the recent-file entries
    QList<QAction*> m_recentActions;
    QLabel* m_indicators[3] = {};
    QLabel* m_targetPane = nullptr;
    std::map<int, QAction*> m_actions;
    EditMenu* m_editMenu = nullptr;
    std::map<int, std::function<bool()>> m_rules;
    bool m_placed = false;
    bool m_commandRunning = false;
};

// The main window while it exists, else nullptr.
CMainFrame* GetMainFrame();

// The seven lines the balloon shows at start-up, joined by "\n".
QString StartupInstructions();
