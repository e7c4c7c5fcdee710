#include "views/cnameview.h"

#include "data/cdata.h"
#include "data/guidecommands.h"
#include "data/guidedocument.h"
#include "data/guideinuse.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <type_traits>

namespace {
constexpr int kMarksDelayMs = 150;
} // namespace

// Lets the view decide what an edited description does: the row's text is set
// by the view, not by the item model.
class NameEditDelegate : public QStyledItemDelegate {
public:
    explicit NameEditDelegate(CNameView* view) : QStyledItemDelegate(view), m_view(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != 0 || IsGuideInUse()) // only the description, and not now
            return nullptr;
        m_view->OnBeginLabelEdit();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_view->OnEndLabelEdit(line->text());
    }

private:
    CNameView* m_view;
};

namespace {
// The list's header, measured in the font it is drawn with. Qt's own header
// measures its labels in bold, for the sections it may highlight (this one
// highlights none): the bold faces of the interface's fonts were then loaded
// for that alone, before the window could first show. The height is the same.
class PlainFontHeader : public QHeaderView {
public:
    explicit PlainFontHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logical) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logical;
        if (model())
            option.text = model()->headerData(logical, orientation(), Qt::DisplayRole).toString();
        option.fontMetrics = fontMetrics();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};
} // namespace

// How rows show a picture state: its tip and its text colour.
struct StateLook {
    QString tip;
    QVariant ink; // the default when invalid
};

// The looks of every picture state, worked out once for all the rows.
class CNameView::RowLooks {
public:
    explicit RowLooks(const QPalette& palette) {
        Look(PictureState::Waiting) = {
            QCoreApplication::translate("CNameView", "画像を読み込んでいます"),
            QVariant::fromValue(palette.brush(QPalette::Disabled, QPalette::Text))};
        const QVariant red = QVariant::fromValue(QBrush(QColor(200, 0, 0)));
        Look(PictureState::Unreadable) = {
            QCoreApplication::translate("CNameView", "画像を読み込めません"), red};
        Look(PictureState::NoMemory) = {
            QCoreApplication::translate("CNameView", "メモリが足りないため、画像を読み込めません"),
            red};
    }
    const StateLook& Of(PictureState state) const { return m_looks[size_t(state)]; }

private:
    StateLook& Look(PictureState state) { return m_looks[size_t(state)]; }
    std::array<StateLook, size_t(PictureState::Changed) + 1> m_looks;
};

namespace {
// A page's row: its picture's state, shown as the looks of the view say
// (the looks change with the palette, the rows need not).
class PageRow : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    PageRow(const QStringList& texts, PictureState state, const CNameView::RowLooks* looks)
        : QTreeWidgetItem(texts, kType), m_state(state), m_looks(looks) {}

    PictureState State() const { return m_state; }
    // Shows another state; the list repaints the row.
    void SetState(PictureState state) {
        if (state == m_state)
            return;
        m_state = state;
        emitDataChanged();
    }

    QVariant data(int column, int role) const override {
        if (column == 1 && (role == Qt::ToolTipRole || role == Qt::ForegroundRole)) {
            const StateLook& look = m_looks->Of(m_state);
            return role == Qt::ToolTipRole ? QVariant(look.tip) : look.ink;
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    PictureState m_state;
    const CNameView::RowLooks* m_looks; // the view's, which outlives its rows
};

template <class Item> auto pageRow(Item* item) {
    using Row = std::conditional_t<std::is_const_v<Item>, const PageRow, PageRow>;
    return item && item->type() == PageRow::kType ? static_cast<Row*>(item) : nullptr;
}
} // namespace

CNameView::CNameView(GuideDocument* doc, QWidget* parent) : QTreeWidget(parent), m_pDocument(doc) {
    setHeader(new PlainFontHeader(this));
    m_looks = std::make_unique<RowLooks>(palette());
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItemDelegate(new NameEditDelegate(this));
    // Picture files dropped on the list become pages; other drops go on to
    // the window (a guide dropped is opened).
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);

    m_pDeleteAction = new QAction(QCoreApplication::translate("CNameView", "画像消去(&D)"), this);
    m_pDeleteAction->setData(kDeletePageCommand);
    m_pDeleteAction->setStatusTip(QCoreApplication::translate("CNameView", "画像消去"));
    m_pDeleteAction->setToolTip(QCoreApplication::translate("CNameView", "画像削除"));
    connect(m_pDeleteAction, &QAction::triggered, this,
            [this] { OnDeletePage(kDeletePageCommand); });

    m_marksTimer = new QTimer(this);
    m_marksTimer->setSingleShot(true);
    m_marksTimer->setInterval(kMarksDelayMs);
    connect(m_marksTimer, &QTimer::timeout, this, &CNameView::UpdatePictureMarks);
    if (m_pDocument) {
        connect(m_pDocument, &GuideDocument::UpdateRequested, this, &CNameView::OnUpdate);
        connect(m_pDocument, &GuideDocument::InitialUpdateRequested, this,
                &CNameView::OnInitialUpdate);
        connect(&m_pDocument->Loader(), &PictureLoader::PicturesRead, this, [this] {
            if (!m_marksTimer->isActive())
                m_marksTimer->start();
        });
    }
    OnUpdate();
}

CNameView::~CNameView() = default;

void CNameView::OnInitialUpdate() {
    // An opened guide has been shown by the update just before: its rows are
    // not built a second time.
    if (!ShowsTheGuide()) {
        OnUpdate();
        return;
    }
    SetUpColumns();
    if (theData.HasSelection())
        SelectRow(theData.selectedIndex);
}

bool CNameView::ShowsTheGuide() const {
    if (topLevelItemCount() != theData.PageCount())
        return false;
    for (int i = 0; i < theData.PageCount(); ++i) {
        const CDataList& page = theData.pages[size_t(i)];
        const QTreeWidgetItem* item = topLevelItem(i);
        const PageRow* row = pageRow(item);
        if (!row || item->text(0) != page.description ||
            item->text(1) != QString::number(page.captureNumber) ||
            row->State() != page.image.State())
            return false;
    }
    const QTreeWidgetItem* current = currentItem();
    return theData.HasSelection() ? current == topLevelItem(theData.selectedIndex) : !current;
}

void CNameView::SetUpColumns() {
    setColumnCount(2);
    setHeaderLabels({QCoreApplication::translate("CNameView", "説明"),
                     QCoreApplication::translate("CNameView", "画像")});
    setColumnWidth(0, 230);
    setColumnWidth(1, 40);
}

void CNameView::OnUpdate() {
    clear();
    SetUpColumns();

    *m_looks = RowLooks(palette());
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(theData.pages.size()));
    for (const CDataList& page : theData.pages) {
        auto* row = new PageRow({page.description, QString::number(page.captureNumber)},
                                page.image.State(), m_looks.get());
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        rows << row;
    }
    addTopLevelItems(rows);

    if (theData.HasSelection())
        SelectRow(theData.selectedIndex);
}

void CNameView::UpdatePictureMarks() {
    *m_looks = RowLooks(palette());
    const int rows = std::min(topLevelItemCount(), theData.PageCount());
    for (int i = 0; i < rows; ++i)
        if (PageRow* row = pageRow(topLevelItem(i)))
            row->SetState(theData.pages[size_t(i)].image.State());
}

void CNameView::SelectRow(int row) {
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        scrollToItem(item, QAbstractItemView::EnsureVisible);
    }
}

void CNameView::SelectAt(const QPoint& viewportPos) {
    // Any point of a row hits it, also beyond the last column.
    const QModelIndex hit = indexAt(QPoint(columnViewportPosition(0), viewportPos.y()));
    if (hit.isValid())
        SelectPage(hit.row());
}

void CNameView::SelectPage(int row) {
    if (row < 0 || row >= theData.PageCount())
        return;
    theData.selectedIndex = row;
    setCurrentItem(topLevelItem(row));
    // The whole main window repaints, so the image view shows the page.
    if (QWidget* top = window()) {
        top->update();
        for (QWidget* child : top->findChildren<QWidget*>())
            child->update();
    }
    emit SelectionChanged();
}

void CNameView::mousePressEvent(QMouseEvent* event) {
    // The control sees the click first: it starts a label edit only when the
    // row was already selected before this click.
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        SelectAt(event->position().toPoint());
}

void CNameView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(QCoreApplication::translate("CNameView", "リスト(&L)"), this);
    menu.addAction(m_pDeleteAction);
    menu.exec(event->globalPos());
}

void CNameView::keyPressEvent(QKeyEvent* event) {
    const bool plain =
        event->modifiers() == Qt::NoModifier && state() != QAbstractItemView::EditingState;
    // F2 edits the description of the selected page.
    if (plain && event->key() == Qt::Key_F2) {
        if (theData.HasSelection() && theData.selectedIndex < topLevelItemCount())
            editItem(topLevelItem(theData.selectedIndex), 0);
        return;
    }
    // Delete deletes the selected page, as "画像消去(&D)" does.
    if (plain && event->key() == Qt::Key_Delete) {
        OnDeletePage(kDeletePageCommand);
        return;
    }
    // A row the keyboard moves the highlight to becomes the selected page,
    // so the highlighted row is always the page that commands act on.
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    if (QTreeWidgetItem* now = currentItem(); now && now != before)
        SelectPage(indexOfTopLevelItem(now));
}

void CNameView::OnDeletePage(int commandId) {
    setFocus();
    if (IsGuideInUse())
        return; // the guide is being opened, saved or exported
    if (commandId == kDeletePageCommand) {
        if (m_pDocument) {
            // Undoable: the page comes back in its place.
            if (theData.HasSelection())
                m_pDocument->Push(
                    new DeletePageCommand(theData, m_pDocument, theData.selectedIndex));
            m_pDocument->SetModifiedFlag(true);
        } else if (theData.HasSelection()) {
            theData.pages.erase(theData.pages.begin() + theData.selectedIndex);
        }
    }
    if (m_pDocument)
        m_pDocument->UpdateAllViews();
    else
        OnUpdate();
}

void CNameView::OnBeginLabelEdit() {
    m_nEditIndex = theData.selectedIndex;
}

void CNameView::OnEndLabelEdit(const QString& text) {
    if (text.isEmpty() || IsGuideInUse() || m_nEditIndex < 0 || m_nEditIndex >= theData.PageCount())
        return;
    if (QTreeWidgetItem* row = topLevelItem(m_nEditIndex))
        row->setText(0, text);
    if (m_pDocument) {
        // Undoable; the text typed is already in the row.
        if (text != theData.pages[size_t(m_nEditIndex)].description) {
            auto* command = new DescriptionCommand(theData, m_pDocument, m_nEditIndex, text);
            command->QuietFirst();
            m_pDocument->Push(command);
        }
        m_pDocument->SetModifiedFlag(true);
    } else {
        theData.pages[size_t(m_nEditIndex)].description = text;
    }
}

namespace {
// The local picture files among the dropped ones; none when any is not one,
// so that a drop of other files is the window's.
QStringList droppedPictures(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        const QString suffix = QFileInfo(url.path()).suffix().toLower();
        if (!url.isLocalFile() ||
            !(suffix == QLatin1String("png") || suffix == QLatin1String("jpg") ||
              suffix == QLatin1String("jpeg") || suffix == QLatin1String("bmp")))
            return {};
        files << url.toLocalFile();
    }
    return files;
}
} // namespace

void CNameView::dragEnterEvent(QDragEnterEvent* event) {
    if (!IsGuideInUse() && !droppedPictures(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CNameView::dragMoveEvent(QDragMoveEvent* event) {
    if (!IsGuideInUse() && !droppedPictures(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CNameView::dropEvent(QDropEvent* event) {
    const QStringList files = droppedPictures(event->mimeData());
    if (files.isEmpty() || IsGuideInUse()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit PicturesDropped(files);
}
