#include "app/editmenu.h"

#include "app/cmainframe.h"
#include "app/cpictradoc.h"
#include "data/cdata.h"
#include "data/guidecommands.h"
#include "data/guideinuse.h"
#include "data/picturefiles.h"
#include "platform/commondialogs.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "views/cnameview.h"
#include "views/cpictraview.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QInputDialog>
#include <QMenu>

namespace {
struct ToolInfo {
    PageTool tool;
    const char* text;
    const char* key;
    const char* tip;
};
} // namespace

EditMenu::EditMenu(CMainFrame& frame, CPictraDoc* doc, CNameView* list, CPictraView* view)
    : QObject(&frame), m_frame(frame), m_doc(doc), m_view(view) {
    m_menu = new QMenu(QCoreApplication::translate("EditMenu", "編集(&E)"), &frame);
    connect(m_menu, &QMenu::aboutToShow, this, &EditMenu::UpdateCommandUI);

    m_undo = m_menu->addAction(QCoreApplication::translate("EditMenu", "元に戻す(&U)"));
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = m_menu->addAction(QCoreApplication::translate("EditMenu", "やり直し(&R)"));
    // Ctrl+Shift+Z, and Ctrl+Y as well where the desktop has it.
    m_redo->setShortcuts(QKeySequence::keyBindings(QKeySequence::Redo));
    for (QAction* action : {m_undo, m_redo})
        action->setObjectName(action == m_undo ? QStringLiteral("undo") : QStringLiteral("redo"));
    connect(m_undo, &QAction::triggered, this, [this] {
        if (!IsGuideInUse())
            m_doc->UndoStack().undo();
    });
    connect(m_redo, &QAction::triggered, this, [this] {
        if (!IsGuideInUse())
            m_doc->UndoStack().redo();
    });
    QUndoStack& stack = m_doc->UndoStack();
    for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(&stack, signal, this, &EditMenu::UpdateCommandUI);
    connect(&stack, &QUndoStack::indexChanged, this, &EditMenu::UpdateCommandUI);
    m_menu->addSeparator();

    m_import = m_menu->addAction(
        QCoreApplication::translate("EditMenu", "画像をページとして読み込む(&I)..."));
    m_import->setObjectName(QStringLiteral("importPictures"));
    connect(m_import, &QAction::triggered, this, &EditMenu::OnImport);
    m_duplicate = m_menu->addAction(QCoreApplication::translate("EditMenu", "ページの複製(&D)"));
    m_duplicate->setObjectName(QStringLiteral("duplicatePage"));
    m_duplicate->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connect(m_duplicate, &QAction::triggered, this, &EditMenu::OnDuplicate);
    m_recapture = m_menu->addAction(QCoreApplication::translate("EditMenu", "再キャプチャ(&C)"));
    m_recapture->setObjectName(QStringLiteral("recapturePage"));
    m_recapture->setStatusTip(QCoreApplication::translate(
        "EditMenu", "選択したページの画像をターゲットの新しいキャプチャで置き換える"));
    connect(m_recapture, &QAction::triggered, &m_frame, [this] { m_frame.Recapture(); });
    m_menu->addSeparator();

    m_editMode = m_menu->addAction(QCoreApplication::translate("EditMenu", "画像の編集(&M)"));
    m_editMode->setObjectName(QStringLiteral("editMode"));
    m_editMode->setCheckable(true);
    m_editMode->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    connect(m_editMode, &QAction::toggled, m_view, &CPictraView::SetEditMode);
    connect(m_view, &CPictraView::EditModeChanged, m_editMode, &QAction::setChecked);
    connect(m_view, &CPictraView::EditModeChanged, this, &EditMenu::UpdateCommandUI);

    // The tools' keys work while the image view has the focus.
    QMenu* tools = m_menu->addMenu(QCoreApplication::translate("EditMenu", "ツール(&T)"));
    m_tools = new QActionGroup(this);
    const ToolInfo toolInfo[] = {
        {PageTool::Select, QT_TRANSLATE_NOOP("EditMenu", "選択(&S)"), "V", ""},
        {PageTool::Redaction, QT_TRANSLATE_NOOP("EditMenu", "黒塗り(&B)"), "B",
         QT_TRANSLATE_NOOP("EditMenu", "不透明な箱で隠す (秘密を隠すにはこれを使います)")},
        {PageTool::Pixelate, QT_TRANSLATE_NOOP("EditMenu", "モザイク(&P)"), "P",
         QT_TRANSLATE_NOOP("EditMenu",
                           "モザイク: 秘密を隠すには安全ではありません (元の文字が推測される"
                           "ことがあります)。秘密は黒塗りで隠してください")},
        {PageTool::Highlight, QT_TRANSLATE_NOOP("EditMenu", "蛍光ペン(&H)"), "H", ""},
        {PageTool::Frame, QT_TRANSLATE_NOOP("EditMenu", "枠(&F)"), "F", ""},
        {PageTool::Arrow, QT_TRANSLATE_NOOP("EditMenu", "矢印(&A)"), "A", ""},
        {PageTool::Line, QT_TRANSLATE_NOOP("EditMenu", "線(&L)"), "L", ""},
        {PageTool::Marker, QT_TRANSLATE_NOOP("EditMenu", "番号(&N)"), "N", ""},
        {PageTool::Text, QT_TRANSLATE_NOOP("EditMenu", "文字(&X)"), "T", ""},
        {PageTool::Balloon, QT_TRANSLATE_NOOP("EditMenu", "フキダシ(&O)"), "O", ""},
        {PageTool::Crop, QT_TRANSLATE_NOOP("EditMenu", "切り抜き(&R)"), "C",
         QT_TRANSLATE_NOOP("EditMenu", "ドラッグした長方形にページを切り抜く")},
    };
    for (const ToolInfo& info : toolInfo) {
        QAction* action = tools->addAction(tr(info.text));
        action->setCheckable(true);
        action->setShortcut(QKeySequence(QLatin1String(info.key)));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (*info.tip) {
            action->setToolTip(tr(info.tip));
            action->setStatusTip(tr(info.tip));
        }
        action->setObjectName(QStringLiteral("tool%1").arg(int(info.tool)));
        m_tools->addAction(action);
        m_view->addAction(action);
        m_toolActions[info.tool] = action;
        const PageTool tool = info.tool;
        connect(action, &QAction::triggered, this, [this, tool] {
            m_view->SetEditMode(true);
            m_view->SetTool(tool);
        });
    }
    tools->setToolTipsVisible(true);
    m_toolActions[PageTool::Select]->setChecked(true);

    m_delete = m_menu->addAction(QCoreApplication::translate("EditMenu", "選択した印の削除"));
    m_delete->setObjectName(QStringLiteral("deleteItem"));
    connect(m_delete, &QAction::triggered, m_view, [this] { m_view->DeleteSelectedItem(); });
    m_markerStart =
        m_menu->addAction(QCoreApplication::translate("EditMenu", "番号の開始値(&S)..."));
    connect(m_markerStart, &QAction::triggered, this, &EditMenu::OnMarkerStart);
    m_color = m_menu->addAction(QCoreApplication::translate("EditMenu", "印の色(&K)..."));
    connect(m_color, &QAction::triggered, this, &EditMenu::OnColor);
    m_width = m_menu->addAction(QCoreApplication::translate("EditMenu", "線の太さ(&W)..."));
    connect(m_width, &QAction::triggered, this, &EditMenu::OnWidth);

    for (QAction* action : m_menu->actions())
        frame.addAction(action); // keys work with the menu bar hidden

    if (list) {
        connect(list, &CNameView::PicturesDropped, this, &EditMenu::ImportPictures);
    }
    connect(m_doc, &GuideDocument::UpdateRequested, this, &EditMenu::UpdateCommandUI);
    connect(&m_frame, &CMainFrame::CaptureCommandFinished, this, &EditMenu::UpdateCommandUI);
    connect(list, &CNameView::SelectionChanged, this, &EditMenu::UpdateCommandUI);
    UpdateCommandUI();
}

QAction* EditMenu::ToolAction(PageTool tool) const {
    const auto it = m_toolActions.find(tool);
    return it == m_toolActions.end() ? nullptr : it->second;
}

void EditMenu::UpdateCommandUI() {
    const bool free = !IsGuideInUse();
    const bool page = free && theData.HasSelection();
    QUndoStack& stack = m_doc->UndoStack();
    m_undo->setEnabled(free && stack.canUndo());
    m_redo->setEnabled(free && stack.canRedo());
    m_undo->setText(
        stack.canUndo()
            ? QCoreApplication::translate("EditMenu", "元に戻す(&U): %1").arg(stack.undoText())
            : QCoreApplication::translate("EditMenu", "元に戻す(&U)"));
    m_redo->setText(
        stack.canRedo()
            ? QCoreApplication::translate("EditMenu", "やり直し(&R): %1").arg(stack.redoText())
            : QCoreApplication::translate("EditMenu", "やり直し(&R)"));
    m_import->setEnabled(free);
    m_duplicate->setEnabled(page);
    m_recapture->setEnabled(page && !m_frame.IsCommandRunning());
    m_editMode->setEnabled(free);
    const bool editing = m_view->EditMode();
    m_delete->setEnabled(page && editing && m_view->Session().Selected() >= 0);
    m_markerStart->setEnabled(page && editing);
    m_color->setEnabled(free);
    m_width->setEnabled(free);
    if (QAction* current = ToolAction(m_view->Tool()))
        current->setChecked(true);
}

void EditMenu::OnImport() {
    if (IsGuideInUse())
        return;
    FileDialogRequest request;
    request.filter = QCoreApplication::translate(
        "EditMenu", "画像ファイル(*.png;*.jpg;*.jpeg;*.bmp)|*.png *.jpg *.jpeg *.bmp|");
    const QString file = PictraFileDialog(request, &m_frame);
    if (!file.isEmpty())
        ImportPictures({file});
}

void EditMenu::ImportPictures(const QStringList& files) {
    if (IsGuideInUse() || files.isEmpty())
        return;
    DiskPictureFiles disk;
    std::vector<CImage> pictures;
    QStringList failed;
    for (const QString& file : files) {
        CImage image;
        FileStamp stamp;
        if (disk.Read(file, image, stamp) == PictureRead::Done && !image.IsNull())
            pictures.push_back(std::move(image));
        else
            failed << QDir::toNativeSeparators(file);
    }
    if (!pictures.empty())
        m_doc->Push(new ImportPagesCommand(theData, m_doc, std::move(pictures)));
    if (!failed.isEmpty())
        PictraMessageBox(QCoreApplication::translate(
                             "EditMenu", "次の画像を読み込めませんでした。PNG、JPEG、BMP の"
                                         "画像ファイルを選んでください:\n%1")
                             .arg(failed.join(QLatin1Char('\n'))),
                         QMessageBox::Ok, QMessageBox::Warning, &m_frame);
}

void EditMenu::OnDuplicate() {
    if (IsGuideInUse() || !theData.HasSelection())
        return;
    m_doc->Push(new DuplicatePageCommand(theData, m_doc, theData.selectedIndex));
}

void EditMenu::OnMarkerStart() {
    if (!m_view->EditMode())
        return;
    bool ok = false;
    const int start = QInputDialog::getInt(
        &m_frame, QStringLiteral("Pictra"), QCoreApplication::translate("EditMenu", "最初の番号:"),
        m_view->Session().Edits().markerStart, -9999, 9999, 1, &ok);
    if (ok)
        m_view->SetMarkerStart(start);
}

void EditMenu::OnColor() {
    const PageEditSession& session = m_view->Session();
    QColor initial = session.Template().color;
    if (session.Selected() >= 0)
        initial = session.Edits().items[size_t(session.Selected())].color;
    if (const auto color = PictraColorDialog(initial.isValid() ? initial : Qt::red, &m_frame))
        m_view->SetItemColor(*color);
}

void EditMenu::OnWidth() {
    const PageEditSession& session = m_view->Session();
    int initial = session.Template().width;
    if (session.Selected() >= 0)
        initial = session.Edits().items[size_t(session.Selected())].width;
    bool ok = false;
    const int width = QInputDialog::getInt(
        &m_frame, QStringLiteral("Pictra"),
        QCoreApplication::translate("EditMenu", "線の太さ (ピクセル):"), initial, 1, 100, 1, &ok);
    if (ok)
        m_view->SetItemWidth(width);
}
