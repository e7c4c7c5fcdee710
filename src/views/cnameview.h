#pragma once

#include <QStringList>
#include <QTreeWidget>

#include <cstdint>
#include <memory>

class GuideDocument;
class QAction;
class QTimer;

// The page list: one row per page of theData with its description and capture
// number. A mouse click on a row, or moving the highlight to it with the
// keyboard, makes that page the selected one; the description is edited in
// place; the context menu and the Delete key delete the selected page. The
// number of a page whose picture is still being read is grey, that of one
// whose picture could not be read red, each with a tooltip saying so. While
// the guide is opened, saved or exported, pages are neither edited nor deleted.
class CNameView : public QTreeWidget {
    Q_OBJECT
public:
    // Command of the context menu's "画像消去(&D)".
    static constexpr int kDeletePageCommand = 32786;

    explicit CNameView(GuideDocument* doc, QWidget* parent = nullptr);
    ~CNameView() override;

    // How rows show each picture state (their tip and ink): the rows look it
    // up when asked rather than each holding a copy.
    class RowLooks;

    GuideDocument* GetDocument() const { return m_pDocument; }

    // At each new or opened document: shows its rows (those the update just
    // before built for it are kept).
    virtual void OnInitialUpdate();
    // At every document update: rebuilds every row from theData.
    virtual void OnUpdate();

    // Gives the row the selected and focused states and scrolls it into view;
    // theData.selectedIndex is left alone.
    void SelectRow(int row);

    // Marks each row by the state of its page's picture (see above).
    void UpdatePictureMarks();

    // The page index of the label edit under way (-1 before the first edit).
    int32_t EditIndex() const { return m_nEditIndex; }
    // The context menu's action, for the status bar and for tests.
    QAction* DeletePageAction() const { return m_pDeleteAction; }

public slots:
    // Deletes the page at selectedIndex (command kDeletePageCommand).
    void OnDeletePage(int commandId = kDeletePageCommand);

signals:
    // A click or a key has made another page (or the same one) the selected page.
    void SelectionChanged();
    // Picture files (PNG, JPEG, BMP) dropped on the list, to become pages.
    void PicturesDropped(const QStringList& files);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class NameEditDelegate;
    void OnBeginLabelEdit();
    void OnEndLabelEdit(const QString& text);
    // Hit-tests a click and makes the row under it the selected page.
    void SelectAt(const QPoint& viewportPos);
    // Makes the page of a row the selected one and shows it; a row that is
    // no page changes nothing.
    void SelectPage(int row);
    // Whether the rows show every page of theData as OnUpdate would build them.
    bool ShowsTheGuide() const;
    void SetUpColumns();

    std::unique_ptr<RowLooks> m_looks;
    GuideDocument* m_pDocument;
    QTimer* m_marksTimer = nullptr; // gathers the loader's news into one update
    int32_t m_nEditIndex = -1;
    QAction* m_pDeleteAction = nullptr;
};
