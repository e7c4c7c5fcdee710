#include "data/guidecommands.h"

#include "data/guidedocument.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {
bool validIndex(const CData& data, int index) {
    return index >= 0 && index < data.PageCount();
}

// The next capture number, handed out once.
int32_t takeNumber(CData& data) {
    const int32_t number = data.nextCaptureNumber;
    if (number < std::numeric_limits<int32_t>::max())
        data.nextCaptureNumber = number + 1;
    return number;
}
void addPage(const CDataList& page, std::vector<StoredPicture>& out) {
    out.push_back(page.image);
    if (page.edits)
        out.push_back(page.edits->original);
}
} // namespace

GuideCommand::GuideCommand(CData& data, GuideDocument* doc, const QString& name, bool marksModified)
    : QUndoCommand(name), m_data(data), m_doc(doc), m_marksModified(marksModified) {}

void GuideCommand::redo() {
    const bool quiet = m_quietFirst;
    m_quietFirst = false;
    if (m_skipFirst)
        m_skipFirst = false;
    else
        Do();
    if (quiet) {
        if (m_doc && m_marksModified)
            m_doc->SetModifiedFlag(true);
        return;
    }
    After();
}

void GuideCommand::undo() {
    Undo();
    After();
}

void GuideCommand::After() {
    if (!m_doc)
        return;
    if (m_marksModified)
        m_doc->SetModifiedFlag(true);
    m_doc->UpdateAllViews();
}

DeletePageCommand::DeletePageCommand(CData& data, GuideDocument* doc, int index)
    : GuideCommand(data, doc, QCoreApplication::translate("GuideCommand", "ページの削除"), true),
      m_index(index), m_selected(data.selectedIndex) {
    if (validIndex(data, index))
        m_page = data.pages[size_t(index)];
    else
        setObsolete(true);
}

void DeletePageCommand::Do() {
    if (validIndex(m_data, m_index))
        m_data.pages.erase(m_data.pages.begin() + m_index);
}

void DeletePageCommand::Undo() {
    if (m_index > m_data.PageCount())
        return;
    m_data.pages.insert(m_data.pages.begin() + m_index, m_page);
    m_data.selectedIndex = m_selected;
}

MovePageCommand::MovePageCommand(CData& data, GuideDocument* doc, int index, bool up)
    : GuideCommand(data, doc,
                   up ? QCoreApplication::translate("GuideCommand", "ページを上げる")
                      : QCoreApplication::translate("GuideCommand", "ページを下げる"),
                   false),
      m_index(index), m_selected(data.selectedIndex), m_up(up) {
    if (!Moves())
        setObsolete(true);
}

bool MovePageCommand::Moves() const {
    return validIndex(m_data, m_index) && validIndex(m_data, m_up ? m_index - 1 : m_index + 1);
}

void MovePageCommand::Do() {
    m_data.selectedIndex = m_index;
    if (m_up)
        m_data.MovePageUp();
    else
        m_data.MovePageDown();
}

void MovePageCommand::Undo() {
    m_data.selectedIndex = m_up ? m_index - 1 : m_index + 1;
    if (m_up)
        m_data.MovePageDown();
    else
        m_data.MovePageUp();
    m_data.selectedIndex = m_selected;
}

DescriptionCommand::DescriptionCommand(CData& data, GuideDocument* doc, int index,
                                       const QString& after)
    : GuideCommand(data, doc, QCoreApplication::translate("GuideCommand", "説明の変更"), true),
      m_index(index), m_after(after) {
    if (validIndex(data, index))
        m_before = data.pages[size_t(index)].description;
    else
        setObsolete(true);
}

void DescriptionCommand::Do() {
    if (validIndex(m_data, m_index))
        m_data.pages[size_t(m_index)].description = m_after;
}

void DescriptionCommand::Undo() {
    if (validIndex(m_data, m_index))
        m_data.pages[size_t(m_index)].description = m_before;
}

PagePictureCommand::PagePictureCommand(CData& data, GuideDocument* doc, const QString& name,
                                       int index, StoredPicture picture, PageEditsPtr edits)
    : GuideCommand(data, doc, name, true), m_index(index), m_afterPicture(std::move(picture)),
      m_afterEdits(std::move(edits)) {
    if (validIndex(data, index)) {
        m_beforePicture = data.pages[size_t(index)].image;
        m_beforeEdits = data.pages[size_t(index)].edits;
    } else {
        setObsolete(true);
    }
}

void PagePictureCommand::Do() {
    if (!validIndex(m_data, m_index))
        return;
    m_data.pages[size_t(m_index)].image = m_afterPicture;
    m_data.pages[size_t(m_index)].edits = m_afterEdits;
}

void PagePictureCommand::Undo() {
    if (!validIndex(m_data, m_index))
        return;
    m_data.pages[size_t(m_index)].image = m_beforePicture;
    m_data.pages[size_t(m_index)].edits = m_beforeEdits;
}

EditItemsCommand::EditItemsCommand(CData& data, GuideDocument* doc, int index,
                                   StoredPicture picture, PageEditsPtr edits)
    : PagePictureCommand(data, doc, QCoreApplication::translate("GuideCommand", "画像の編集"),
                         index, std::move(picture), std::move(edits)) {}

CropPageCommand::CropPageCommand(CData& data, GuideDocument* doc, int index, StoredPicture picture,
                                 PageEditsPtr edits)
    : PagePictureCommand(data, doc, QCoreApplication::translate("GuideCommand", "切り抜き"), index,
                         std::move(picture), std::move(edits)) {}

RecapturePageCommand::RecapturePageCommand(CData& data, GuideDocument* doc, int index,
                                           StoredPicture picture)
    : PagePictureCommand(data, doc, QCoreApplication::translate("GuideCommand", "再キャプチャ"),
                         index, std::move(picture), nullptr) {}

InsertPagesCommand::InsertPagesCommand(CData& data, GuideDocument* doc, const QString& name,
                                       int index, std::vector<CDataList> pages)
    : GuideCommand(data, doc, name, true), m_index(std::clamp(index, 0, data.PageCount())),
      m_selected(data.selectedIndex), m_pages(std::move(pages)) {
    if (m_pages.empty())
        setObsolete(true);
}

void InsertPagesCommand::Do() {
    m_index = std::clamp(m_index, 0, m_data.PageCount());
    m_data.pages.insert(m_data.pages.begin() + m_index, m_pages.begin(), m_pages.end());
    m_data.selectedIndex = m_index;
}

void InsertPagesCommand::Undo() {
    const int count = int(m_pages.size());
    if (m_index + count > m_data.PageCount())
        return;
    m_data.pages.erase(m_data.pages.begin() + m_index, m_data.pages.begin() + m_index + count);
    m_data.selectedIndex = m_selected;
}

namespace {
std::vector<CDataList> importedPages(CData& data, std::vector<CImage>& pictures) {
    std::vector<CDataList> pages;
    pages.reserve(pictures.size());
    for (CImage& picture : pictures)
        if (!picture.IsNull())
            pages.emplace_back(std::move(picture), takeNumber(data), QString());
    return pages;
}

std::vector<CDataList> duplicatedPage(CData& data, int index) {
    if (!validIndex(data, index))
        return {};
    CDataList copy = data.pages[size_t(index)];
    // The copy shares the picture; a save gives it a file of its own, under
    // the new number.
    copy.captureNumber = takeNumber(data);
    return {std::move(copy)};
}
} // namespace

ImportPagesCommand::ImportPagesCommand(CData& data, GuideDocument* doc,
                                       std::vector<CImage> pictures)
    : InsertPagesCommand(data, doc, QCoreApplication::translate("GuideCommand", "画像の読み込み"),
                         data.PageCount(), importedPages(data, pictures)) {}

DuplicatePageCommand::DuplicatePageCommand(CData& data, GuideDocument* doc, int index)
    : InsertPagesCommand(data, doc, QCoreApplication::translate("GuideCommand", "ページの複製"),
                         index + 1, duplicatedPage(data, index)) {}

CapturePageCommand::CapturePageCommand(CData& data, GuideDocument* doc, int previousSelection)
    : GuideCommand(data, doc, QCoreApplication::translate("GuideCommand", "キャプチャ"), true),
      m_selected(previousSelection), m_index(data.PageCount() - 1) {
    AlreadyDone();
    if (m_index >= 0)
        m_page = data.pages.back();
    else
        setObsolete(true);
}

void CapturePageCommand::Do() {
    m_index = std::clamp(m_index, 0, m_data.PageCount());
    m_data.pages.insert(m_data.pages.begin() + m_index, m_page);
    m_data.selectedIndex = m_index;
}

void CapturePageCommand::Undo() {
    if (!validIndex(m_data, m_index))
        return;
    m_data.pages.erase(m_data.pages.begin() + m_index);
    m_data.selectedIndex = m_selected;
}

void DeletePageCommand::AddPictures(std::vector<StoredPicture>& out) const {
    addPage(m_page, out);
}

void PagePictureCommand::AddPictures(std::vector<StoredPicture>& out) const {
    for (const auto& [picture, edits] :
         {std::pair(m_beforePicture, m_beforeEdits), std::pair(m_afterPicture, m_afterEdits)}) {
        out.push_back(picture);
        if (edits)
            out.push_back(edits->original);
    }
}

void InsertPagesCommand::AddPictures(std::vector<StoredPicture>& out) const {
    for (const CDataList& page : m_pages)
        addPage(page, out);
}

void CapturePageCommand::AddPictures(std::vector<StoredPicture>& out) const {
    addPage(m_page, out);
}

std::vector<StoredPicture> UndoPictures(const QUndoStack& stack) {
    std::vector<StoredPicture> pictures;
    for (int i = 0; i < stack.count(); ++i)
        if (const auto* command = dynamic_cast<const GuideCommand*>(stack.command(i)))
            command->AddPictures(pictures);
    return pictures;
}
