#pragma once

#include "data/cdata.h"
#include "data/pageitem.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <vector>

class GuideDocument;

// A change of the guide that can be taken back and made again, one class per
// kind of change. Each works on a guide record (the program's theData) and,
// when given a document, updates its views afterwards and marks it modified
// where the change is one that does (reordering does not).
class GuideCommand : public QUndoCommand {
public:
    GuideCommand(CData& data, GuideDocument* doc, const QString& text, bool marksModified);

    void redo() final;
    void undo() final;
    // The views show the change already: its first redo leaves them alone.
    void QuietFirst() { m_quietFirst = true; }
    // The pictures (originals included) the command may give back to the guide.
    virtual void AddPictures(std::vector<StoredPicture>& out) const = 0;

protected:
    virtual void Do() = 0;
    virtual void Undo() = 0;
    // The change was made before the command was pushed: its first redo
    // only updates the views.
    void AlreadyDone() { m_skipFirst = true; }
    CData& m_data;

private:
    void After();
    GuideDocument* m_doc;
    bool m_marksModified;
    bool m_skipFirst = false;
    bool m_quietFirst = false;
};

// A page removed; taken back, it returns in its place, selected.
class DeletePageCommand : public GuideCommand {
public:
    DeletePageCommand(CData& data, GuideDocument* doc, int index);

    void AddPictures(std::vector<StoredPicture>& out) const override;

protected:
    void Do() override;
    void Undo() override;

private:
    int m_index;
    int m_selected;
    CDataList m_page;
};

// The selected page moved one place towards the front or the back.
class MovePageCommand : public GuideCommand {
public:
    MovePageCommand(CData& data, GuideDocument* doc, int index, bool up);
    // Whether there is anywhere to move.
    bool Moves() const;

    void AddPictures(std::vector<StoredPicture>&) const override {}

protected:
    void Do() override;
    void Undo() override;

private:
    int m_index;
    int m_selected;
    bool m_up;
};

// A page's description changed.
class DescriptionCommand : public GuideCommand {
public:
    DescriptionCommand(CData& data, GuideDocument* doc, int index, const QString& text);

    void AddPictures(std::vector<StoredPicture>&) const override {}

protected:
    void Do() override;
    void Undo() override;

private:
    int m_index;
    QString m_before;
    QString m_after;
};

// A page's picture replaced: the picture and edits it had come back when
// taken back. The kinds below differ in what made the new picture.
class PagePictureCommand : public GuideCommand {
public:
    PagePictureCommand(CData& data, GuideDocument* doc, const QString& text, int index,
                       StoredPicture picture, PageEditsPtr edits);

    void AddPictures(std::vector<StoredPicture>& out) const override;

protected:
    void Do() override;
    void Undo() override;

private:
    int m_index;
    StoredPicture m_beforePicture;
    PageEditsPtr m_beforeEdits;
    StoredPicture m_afterPicture;
    PageEditsPtr m_afterEdits;
};

// Marks added, moved, resized, changed or removed (picture: the edits made flat).
class EditItemsCommand : public PagePictureCommand {
public:
    EditItemsCommand(CData& data, GuideDocument* doc, int index, StoredPicture picture,
                     PageEditsPtr edits);
};

// The page cut to a rectangle of its original.
class CropPageCommand : public PagePictureCommand {
public:
    CropPageCommand(CData& data, GuideDocument* doc, int index, StoredPicture picture,
                    PageEditsPtr edits);
};

// A new capture of the target in the place of a page's picture: the page
// keeps its number and description, and starts without marks.
class RecapturePageCommand : public PagePictureCommand {
public:
    RecapturePageCommand(CData& data, GuideDocument* doc, int index, StoredPicture picture);
};

// Pages put in at index, the first of them selected; taken back, they are
// removed and the selection is what it was. Capture numbers given out are
// not given again, so that a picture file never stands for two pages.
class InsertPagesCommand : public GuideCommand {
public:
    InsertPagesCommand(CData& data, GuideDocument* doc, const QString& text, int index,
                       std::vector<CDataList> pages);

    void AddPictures(std::vector<StoredPicture>& out) const override;

protected:
    void Do() override;
    void Undo() override;

private:
    int m_index;
    int m_selected;
    std::vector<CDataList> m_pages;
};

// Pictures from files as new pages after the last, each with the next
// capture number and no description.
class ImportPagesCommand : public InsertPagesCommand {
public:
    ImportPagesCommand(CData& data, GuideDocument* doc, std::vector<CImage> pictures);
};

// A copy of a page, with the next capture number, right after it.
class DuplicatePageCommand : public InsertPagesCommand {
public:
    DuplicatePageCommand(CData& data, GuideDocument* doc, int index);
};

// The page a capture has just added at the end (the capture itself made it).
class CapturePageCommand : public GuideCommand {
public:
    CapturePageCommand(CData& data, GuideDocument* doc, int previousSelection);

    void AddPictures(std::vector<StoredPicture>& out) const override;

protected:
    void Do() override;
    void Undo() override;

private:
    int m_selected;
    int m_index;
    CDataList m_page;
};

// Every picture the guide commands of the stack may give back.
std::vector<StoredPicture> UndoPictures(const QUndoStack& stack);
