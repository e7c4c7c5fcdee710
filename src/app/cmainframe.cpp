#include "app/cmainframe.h"

#include "app/balloonappearance.h"
#include "app/capturecontrols.h"
#include "app/commandids.h"
#include "app/commandtable.h"
#include "app/cpictraapp.h"
#include "app/cpictradoc.h"
#include "app/editmenu.h"
#include "app/framecapturehost.h"
#include "app/languagemenu.h"
#include "data/cdata.h"
#include "data/documentrules.h"
#include "data/guideinuse.h"
#include "platform/appicons.h"
#include "platform/commondialogs.h"
#include "platform/desktop.h"
#include "platform/keyindicators.h"
#include "platform/messagebox.h"
#include "views/cnameview.h"
#include "views/cpictraview.h"
#include "views/ctutorialdlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {
CMainFrame* g_mainFrame = nullptr;

// What the balloon says until the first description is committed.
const char* const kStartupLines[] = {
    QT_TRANSLATE_NOOP("StartupBalloon", "マニュアルを作りたいプログラムを起動してください。"),
    QT_TRANSLATE_NOOP("StartupBalloon",
                      "「ウィンドウ」ボタンを押しキャプチャするプログラムをセットします。"),
    QT_TRANSLATE_NOOP("StartupBalloon", "この時ウィンドウの幅高さのサイズを変更できます。"),
    QT_TRANSLATE_NOOP("StartupBalloon", "このフキダシを説明したい個所に移動します。"),
    QT_TRANSLATE_NOOP("StartupBalloon", "このフキダシをダブルクリックすれば説明文を入力できます。"),
    QT_TRANSLATE_NOOP("StartupBalloon", "このフキダシを右クリックで口の向きが変わります。"),
    QT_TRANSLATE_NOOP("StartupBalloon",
                      "「キャプチャ」ボタンでウィンドウとフキダシをキャプチャします。"),
};

// The status bar's text while nothing else is shown.
QString IdleText() {
    return CMainFrame::tr("レディ");
}
const QString kFrameTitle = QStringLiteral("Nemor Pictra 0.9");
constexpr int kFrameWidth = 300, kFrameHeight = 700, kListHeight = 200;
// What the window manager's borders may take of the frame's width.
constexpr int kFrameBorderAllowance = 8;

QImage ToolbarImageOf(int id) {
    switch (id) {
    case ID_EXPORT:
        return ToolbarIcon(ToolbarImage::Export);
    case ID_MOVE_UP:
        return ToolbarIcon(ToolbarImage::MoveUp);
    case ID_MOVE_DOWN:
        return ToolbarIcon(ToolbarImage::MoveDown);
    case ID_CAPTURE:
        return ToolbarIcon(ToolbarImage::Capture);
    case ID_FOREGROUND_WINDOW:
        return ToolbarIcon(ToolbarImage::Window);
    case ID_RECORD_STEPS: {
        // A red dot, as recording buttons have.
        QImage dot(16, 16, QImage::Format_ARGB32_Premultiplied);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(120, 0, 0));
        painter.setBrush(QColor(220, 30, 30));
        painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        return dot;
    }
    default:
        return {};
    }
}
} // namespace

QString StartupInstructions() {
    QStringList lines;
    for (const char* line : kStartupLines)
        lines << QCoreApplication::translate("StartupBalloon", line);
    return lines.join(QLatin1Char('\n'));
}

CMainFrame* GetMainFrame() {
    return g_mainFrame;
}

CMainFrame::CMainFrame(CPictraDoc* document) : m_pDocument(document) {
    g_mainFrame = this;
    setWindowIcon(QIcon(QPixmap::fromImage(AppIcon(48))));
    setObjectName(QStringLiteral("CMainFrame"));
    PlaceAtTopLeft();
}

CMainFrame::~CMainFrame() {
    m_controls.reset(); // its watch and shortcut reach the balloon and the views
    if (g_mainFrame == this)
        SetGuideInUseListener({});
    if (TheDesktop().Observer() == this)
        TheDesktop().SetObserver(nullptr);
    m_pBalloon = nullptr;
    m_balloon.reset();
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

void CMainFrame::PlaceAtTopLeft() {
    // The whole frame, decorations included, stands at the screen's corner.
    const QMargins m = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QPoint origin = QGuiApplication::primaryScreen()
                              ? QGuiApplication::primaryScreen()->geometry().topLeft()
                              : QPoint();
    resize(kFrameWidth - m.left() - m.right(), kFrameHeight - m.top() - m.bottom());
    move(origin);
}

bool CMainFrame::Create(Balloon balloon) {
    CreateActions();
    CreateMenus();
    if (!CreateToolBar())
        return false;
    CreateStatusBar();

    m_balloon = std::make_unique<CTutorialDlg>(nullptr);
    m_pBalloon = m_balloon.get();
    m_pBalloon->Hold(balloon == Balloon::WaitsForFrame);
    m_pBalloon->SetBalloonText(StartupInstructions(), false);
    m_pDocument->SetBalloonHost(this);
    m_pDocument->SetDialogParent(this);
    TheDesktop().SetObserver(this);

    if (!CreateClient())
        return false;
    UpdateFrameTitle();
    UpdateRecentFileMenu();
    UpdateCommandUI();
    m_controls->Start();
    return true;
}

void CMainFrame::ShowWaitingBalloon() {
    if (m_pBalloon)
        m_pBalloon->Hold(false);
}

void CMainFrame::CreateActions() {
    for (const CommandInfo& info : CommandTable()) {
        auto* action = new QAction(CommandText(info.menuText), this);
        action->setObjectName(QString::number(info.id));
        action->setStatusTip(CommandText(info.prompt));
        if (*info.toolTip)
            action->setToolTip(CommandText(info.toolTip));
        if (*info.label)
            action->setIconText(CommandText(info.label));
        if (*info.shortcut)
            action->setShortcut(QKeySequence(QLatin1String(info.shortcut)));
        action->setCheckable(info.checkable);
        const QImage image = ToolbarImageOf(info.id);
        if (!image.isNull())
            action->setIcon(QIcon(QPixmap::fromImage(image)));
        m_actions[info.id] = action;
        addAction(action); // shortcuts work while the menu bar or toolbar is hidden
    }

    connect(Action(ID_FILE_NEW), &QAction::triggered, m_pDocument, &CPictraDoc::OnFileNew);
    connect(Action(ID_FILE_OPEN), &QAction::triggered, m_pDocument, &CPictraDoc::OnFileOpen);
    connect(Action(ID_FILE_SAVE), &QAction::triggered, m_pDocument, &CPictraDoc::OnFileSave);
    connect(Action(ID_FILE_SAVE_AS), &QAction::triggered, m_pDocument, &CPictraDoc::OnFileSaveAs);
    connect(Action(ID_MOVE_UP), &QAction::triggered, m_pDocument, &CPictraDoc::OnMovePageUp);
    connect(Action(ID_MOVE_DOWN), &QAction::triggered, m_pDocument, &CPictraDoc::OnMovePageDown);
    SetEnablingRule(ID_MOVE_UP, [] { return !IsGuideInUse() && CanMovePageUp(theData); });
    SetEnablingRule(ID_MOVE_DOWN, [] { return !IsGuideInUse() && CanMovePageDown(theData); });
    // While the guide is opened, saved or exported, the commands that would
    // change or replace it are off (a second Ctrl+S does nothing).
    for (const int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_CAPTURE})
        SetEnablingRule(id, [] { return !IsGuideInUse(); });
    SetGuideInUseListener([this] { UpdateCommandUI(); });
    connect(Action(ID_EXPORT), &QAction::triggered, m_pDocument, &CPictraDoc::OnExport);
    SetEnablingRule(ID_EXPORT, [this] { return !IsGuideInUse() && m_pDocument->OnUpdateExport(); });
    connect(m_pDocument, &CPictraDoc::UpdateRequested, this, &CMainFrame::UpdateCommandUI);
    connect(m_pDocument, &CPictraDoc::InitialUpdateRequested, this, &CMainFrame::UpdateCommandUI);
    connect(m_pDocument, &CPictraDoc::TitleChanged, this, &CMainFrame::UpdateFrameTitle);
    connect(m_pDocument, &CPictraDoc::ModifiedChanged, this, &CMainFrame::UpdateFrameTitle);
    connect(m_pDocument, &CPictraDoc::Saved, this, [this](const QString& path) {
        statusBar()->showMessage(tr("保存しました: %1").arg(path));
    });
    // A guide opened with another font gives the balloon another size.
    for (auto signal : {&CPictraDoc::UpdateRequested, &CPictraDoc::InitialUpdateRequested})
        connect(m_pDocument, signal, this, [this] {
            if (m_pBalloon)
                m_pBalloon->FollowFont();
        });

    connect(Action(ID_CAPTURE), &QAction::triggered, this, &CMainFrame::OnCapture);
    connect(Action(ID_FOREGROUND_WINDOW), &QAction::triggered, this,
            &CMainFrame::OnPickForegroundWindow);
    m_controls = std::make_unique<CaptureControls>(*this);
    connect(Action(ID_CAPTURE_SETTINGS), &QAction::triggered, m_controls.get(),
            &CaptureControls::OnSettingsCommand);
    connect(Action(ID_RECORD_STEPS), &QAction::triggered, this, [this](bool on) {
        if (!on) {
            m_controls->StopRecording();
            return;
        }
        if (const QString why = m_controls->StartRecording(); !why.isEmpty()) {
            Action(ID_RECORD_STEPS)->setChecked(false);
            PictraMessageBox(why, QMessageBox::Ok, QMessageBox::Warning, this);
        }
    });
    // Started or stopped from another process too.
    connect(m_controls.get(), &CaptureControls::RecordingChanged, Action(ID_RECORD_STEPS),
            &QAction::setChecked);
    connect(Action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
    connect(Action(ID_BALLOON_COLOR), &QAction::triggered, this, &CMainFrame::OnBalloonColor);
    connect(Action(ID_LINE_COLOR), &QAction::triggered, this, &CMainFrame::OnLineColor);
    connect(Action(ID_FONT), &QAction::triggered, this, &CMainFrame::OnFont);
    connect(Action(ID_NEXT_PANE), &QAction::triggered, this, [this] { FocusPane(1); });
    connect(Action(ID_PREV_PANE), &QAction::triggered, this, [this] { FocusPane(-1); });

    if (theApp) {
        connect(Action(ID_APP_ABOUT), &QAction::triggered, theApp, &CPictraApp::OnAppAbout);
        connect(Action(ID_HELP_CONTENTS), &QAction::triggered, theApp, &CPictraApp::OnHelp);
        connect(Action(ID_REGISTRY_REMOVE), &QAction::triggered, theApp,
                &CPictraApp::OnRemoveRegistry);
        connect(theApp, &CPictraApp::recentFilesChanged, this, &CMainFrame::UpdateRecentFileMenu);
        connect(m_pDocument, &CPictraDoc::RecentFileAdded, theApp,
                &CPictraApp::AddToRecentFileList);
    }
}

QAction* CMainFrame::Action(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::SetEnablingRule(int id, std::function<bool()> rule) {
    m_rules[id] = std::move(rule);
    UpdateCommandUI();
}

void CMainFrame::UpdateCommandUI() {
    for (const auto& [id, rule] : m_rules)
        if (QAction* action = Action(id); action && rule)
            action->setEnabled(rule());
}

void CMainFrame::CreateMenus() {
    for (const MenuInfo& info : MenuLayout()) {
        QMenu* menu = menuBar()->addMenu(MenuText(info.title));
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        for (const int id : info.commands) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(Action(id));
            if (id == ID_FILE_MRU_FILE1)
                m_fileMenu = menu;
        }
        if (info.commands.size() && info.commands.front() == ID_FONT)
            AddLanguageMenu(menu, this); // the View menu
    }
}

void CMainFrame::UpdateRecentFileMenu() {
    // The recent files take the place of the placeholder item, which shows,
    // disabled, only while the list is empty.
    QAction* placeholder = Action(ID_FILE_MRU_FILE1);
    for (QAction* action : std::as_const(m_recentActions)) {
        m_fileMenu->removeAction(action);
        action->deleteLater();
    }
    m_recentActions.clear();
    const CRecentFileList* list = theApp ? &theApp->RecentFiles() : nullptr;
    const int count = list ? int(list->Files().size()) : 0;
    for (int i = 0; i < count; ++i) {
        auto* action = new QAction(list->GetDisplayName(i), m_fileMenu);
        action->setStatusTip(placeholder->statusTip());
        action->setObjectName(QString::number(ID_FILE_MRU_FILE1 + i));
        connect(action, &QAction::triggered, theApp, [i] { theApp->OnOpenRecentFile(i); });
        m_fileMenu->insertAction(placeholder, action);
        m_recentActions.append(action);
    }
    placeholder->setVisible(count == 0);
    placeholder->setEnabled(false);
}

bool CMainFrame::CreateToolBar() {
    m_wndToolBar = new QToolBar(tr("ツール バー"), this);
    m_wndToolBar->setObjectName(QString::number(ID_VIEW_TOOLBAR));
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_wndToolBar->setIconSize(QSize(16, 16));
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_wndToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const int id : ToolbarLayout()) {
        if (id == 0)
            m_wndToolBar->addSeparator();
        else
            m_wndToolBar->addAction(Action(id));
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    // Every button takes the size of the first labelled one.
    auto* first = qobject_cast<QToolButton*>(m_wndToolBar->widgetForAction(Action(ID_EXPORT)));
    if (!first)
        return false;
    QSize size = first->sizeHint();
    QList<QToolButton*> buttons;
    int widestLabel = 0;
    for (QAction* action : m_wndToolBar->actions())
        if (auto* button = qobject_cast<QToolButton*>(m_wndToolBar->widgetForAction(action))) {
            button->setFixedSize(size);
            buttons << button;
            widestLabel =
                std::max(widestLabel, button->fontMetrics().horizontalAdvance(action->iconText()));
        }
    // Where the labels of the interface's language would push the last
    // buttons out of the window, the buttons narrow to what fits, though
    // never below their widest label.
    const int room = kFrameWidth - kFrameBorderAllowance;
    const int needed = m_wndToolBar->layout()->sizeHint().width();
    if (needed > room && !buttons.isEmpty()) {
        const int narrower =
            size.width() - (needed - room + int(buttons.size()) - 1) / int(buttons.size());
        size.setWidth(std::max(narrower, widestLabel + 2));
        for (QToolButton* button : std::as_const(buttons))
            button->setFixedSize(size);
    }

    // Step recording's toggle on a row of its own below, so that the buttons
    // above keep their size in the narrow window.
    auto* recording = new QToolBar(tr("操作の記録"), this);
    recording->setObjectName(QStringLiteral("recording"));
    recording->setMovable(false);
    recording->setFloatable(false);
    recording->setAllowedAreas(Qt::TopToolBarArea);
    recording->setIconSize(m_wndToolBar->iconSize());
    recording->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    recording->setContextMenuPolicy(Qt::PreventContextMenu);
    recording->addAction(Action(ID_RECORD_STEPS));
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, recording);
    if (auto* button =
            qobject_cast<QToolButton*>(recording->widgetForAction(Action(ID_RECORD_STEPS)))) {
        const QSize fitted = first->size();
        button->setFixedSize(std::max(fitted.width(), button->fontMetrics().horizontalAdvance(
                                                          Action(ID_RECORD_STEPS)->iconText()) +
                                                          8),
                             fitted.height());
    }

    QAction* toggle = Action(ID_VIEW_TOOLBAR);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, m_wndToolBar, &QWidget::setVisible);
    connect(toggle, &QAction::toggled, recording, &QWidget::setVisible);
    connect(m_wndToolBar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
    return true;
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(ID_VIEW_STATUS_BAR));
    // Hidden until a target is picked; its text may be cut where the window
    // is narrow, the whole of it is in its tooltip.
    m_targetPane = new QLabel(bar);
    m_targetPane->setObjectName(QStringLiteral("target"));
    m_targetPane->setMinimumWidth(1); // never what makes the window wider
    m_targetPane->hide();
    bar->addPermanentWidget(m_targetPane);
    const char* const names[] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::number(59137 + i));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1String(names[i])) + 8);
        label->setProperty("indicator", QLatin1String(names[i]));
        bar->addPermanentWidget(label);
        m_indicators[i] = label;
    }
    bar->showMessage(IdleText());
    QAction* toggle = Action(ID_VIEW_STATUS_BAR);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, bar, &QWidget::setVisible);
    qApp->installEventFilter(this); // key presses anywhere change the lock states
    UpdateIndicators();
}

void CMainFrame::UpdateIndicators() {
    const KeyIndicators state = ReadKeyIndicators();
    const bool on[] = {state.caps, state.num, state.scroll};
    for (int i = 0; i < 3; ++i)
        m_indicators[i]->setText(on[i] ? m_indicators[i]->property("indicator").toString()
                                       : QString());
}

bool CMainFrame::CreateClient() {
    m_wndSplitter = new QSplitter(Qt::Vertical, this);
    m_wndSplitter->setObjectName(QStringLiteral("59648"));
    m_wndSplitter->setChildrenCollapsible(true);
    m_pListView = new CNameView(m_pDocument, m_wndSplitter);
    m_pImageView = new CPictraView(m_pDocument, m_wndSplitter);
    m_wndSplitter->addWidget(m_pListView);
    m_wndSplitter->addWidget(m_pImageView);
    for (QWidget* pane : {static_cast<QWidget*>(m_pListView), static_cast<QWidget*>(m_pImageView)})
        pane->setMinimumSize(0, 0);
    // Row 0 keeps its height when the window grows; row 1 takes the rest.
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({kListHeight, kFrameHeight});
    setCentralWidget(m_wndSplitter);
    connect(m_pListView, &CNameView::SelectionChanged, this, &CMainFrame::UpdateCommandUI);
    // The list follows the page a movie is recording.
    connect(m_pImageView, &CPictraView::PageShown, m_pListView, &CNameView::SelectRow);
    connect(m_pImageView, &CPictraView::RecordingFinished, this, &CMainFrame::UpdateCommandUI);
    m_pDocument->SetImageView(m_pImageView);
    // The Edit menu stands after the File menu.
    m_editMenu = new EditMenu(*this, m_pDocument, m_pListView, m_pImageView);
    const QList<QAction*> menus = menuBar()->actions();
    menuBar()->insertMenu(menus.size() > 1 ? menus.at(1) : nullptr, m_editMenu->Menu());
    return true;
}

void CMainFrame::FocusPane(int step) {
    QWidget* panes[] = {m_pListView, m_pImageView};
    int current = 0;
    for (int i = 0; i < 2; ++i)
        if (panes[i] && panes[i]->isAncestorOf(QApplication::focusWidget()))
            current = i;
    for (int i = 0; i < 2; ++i)
        if (panes[i] && (panes[i] == QApplication::focusWidget()))
            current = i;
    QWidget* next = panes[(current + step + 2) % 2];
    if (next)
        next->setFocus(Qt::ShortcutFocusReason);
}

void CMainFrame::UpdateFrameTitle() {
    // An asterisk before the title while the guide has unsaved changes.
    const QString mark = m_pDocument->IsModified() ? QStringLiteral("*") : QString();
    setWindowTitle(mark + m_pDocument->GetTitle() + QStringLiteral(" - ") + kFrameTitle);
}

void CMainFrame::HideBalloon() {
    if (m_pBalloon)
        m_pBalloon->hide();
}

void CMainFrame::CommitBalloon() {
    if (!m_pBalloon)
        return;
    m_pBalloon->show();
    m_pBalloon->UpdateData(true);
    if (QWidget* edit = m_pBalloon->GetDlgItem(CTutorialDlg::IDC_EDIT); edit && edit->isVisible())
        edit->hide();
    m_pBalloon->SetBalloonText(QString(m_pBalloon->m_strEdit), false);
}

void CMainFrame::OnPickForegroundWindow() {
    Pick();
}

void CMainFrame::OnCapture() {
    Capture();
}

namespace {
// Runs one target or capture command on the main window; what it told the user.
template <class Command> QString RunCaptureCommand(CMainFrame& frame, bool& running, Command run) {
    if (running)
        return {};
    running = true;
    FrameCaptureHost host(frame);
    run(host);
    running = false;
    emit frame.CaptureCommandFinished();
    return host.Messages().join(QLatin1Char('\n'));
}
} // namespace

QString CMainFrame::Pick() {
    return RunCaptureCommand(*this, m_commandRunning, [](FrameCaptureHost& host) {
        PickForegroundWindow(host, TheDesktop(), theData);
    });
}

QString CMainFrame::Recapture() {
    if (IsGuideInUse())
        return tr("ガイドを開いている間、保存している間、書き出している間はキャプチャできません。");
    if (!theData.HasSelection())
        return {};
    const int index = theData.selectedIndex;
    return RunCaptureCommand(*this, m_commandRunning, [index](FrameCaptureHost& host) {
        host.SetRecapture(index);
        CaptureTarget(host, TheDesktop(), theData);
    });
}

QString CMainFrame::Capture() {
    CaptureOptions options;
    options.delaySeconds = m_controls ? m_controls->Settings().delaySeconds : 0;
    return Capture(options);
}

QString CMainFrame::Capture(CaptureOptions options) {
    // A page is not added while the guide is being opened, saved or exported.
    if (IsGuideInUse())
        return tr("ガイドを開いている間、保存している間、書き出している間はキャプチャできません。");
    return RunCaptureCommand(*this, m_commandRunning, [options](FrameCaptureHost& host) {
        if (options.keepFocus)
            host.LeaveFocusAlone();
        CaptureTarget(host, TheDesktop(), theData, options);
    });
}

QString CMainFrame::Target(const QRect& area) {
    return RunCaptureCommand(*this, m_commandRunning, [&area](FrameCaptureHost& host) {
        TargetArea(host, TheDesktop(), theData, area);
    });
}

void CMainFrame::DesktopWaiting(const QString& text) {
    statusBar()->showMessage(text.isEmpty() ? IdleText() : text);
}

WId CMainFrame::DesktopQuestionParent() const {
    return isVisible() ? winId() : 0;
}

void CMainFrame::DesktopNotice(const QString& text) {
    // Long enough to be read after a capture; the status bar has one line.
    statusBar()->showMessage(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')), 20000);
}

void CMainFrame::OnBalloonColor() {
    OnColorCommand(false);
}
void CMainFrame::OnLineColor() {
    OnColorCommand(true);
}

void CMainFrame::OnColorCommand(bool line) {
    COLORREF& field = line ? theData.lineColor : theData.balloonColor;
    const QColor initial = ColorFromColorRef(field);
    HideBalloon();
    if (const auto chosen = PictraColorDialog(initial, this))
        field = ColorRefFromColor(*chosen);
    CommitBalloon();
}

void CMainFrame::OnFont() {
    if (!theData.balloonFont)
        return; // the balloon has not painted yet: there is no font to start from
    const QFont initial = *theData.balloonFont;
    HideBalloon();
    if (const auto chosen = PictraFontDialog(initial, ColorFromColorRef(theData.fontColor), this))
        StoreFontChoice(theData, chosen->font, chosen->color);
    CommitBalloon();
}

bool CMainFrame::OnClose() {
    HideBalloon();
    if (m_pDocument->SaveModified())
        return true;
    if (m_pBalloon)
        m_pBalloon->show();
    return false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // While the guide is opened or saved the user is asked to wait.
    if (m_pDocument->IsBusy()) {
        event->ignore();
        PictraMessageBox(m_pDocument->BusyMessage(), QMessageBox::Ok, QMessageBox::Information,
                         this);
        return;
    }
    // The window stays while an export reads the guide, or while a target or
    // capture command runs; each ends by itself.
    if (!IsGuideInUse() && !m_commandRunning && OnClose())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::ShowTargetStatus(const QString& text) {
    m_targetPane->setText(text);
    m_targetPane->setToolTip(text);
    m_targetPane->setVisible(!text.isEmpty());
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // With no prompt to show the status bar says it is ready.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        statusBar()->showMessage(tip.isEmpty() ? IdleText() : tip);
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::WindowActivate:
        UpdateIndicators();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        // The window manager tells the frame's size only once the window is up.
        QTimer::singleShot(100, this, &CMainFrame::PlaceAtTopLeft);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // While an export reads the guide, a dropped file is refused.
    if (event->mimeData()->hasUrls() && !IsGuideInUse())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty() || !theApp || IsGuideInUse()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    raise();
    // Opened one after the other, so the last one stays open.
    QTimer::singleShot(0, theApp, [files] {
        for (const QString& file : files)
            if (!IsGuideInUse())
                theApp->OpenDocumentFile(file);
    });
}
