#include "data/guidedocument.h"

#include "data/guideinuse.h"

#include <QFileInfo>

#include <memory>

GuideDocument::GuideDocument(QObject* parent) : QObject(parent) {
    SetDefaultTitle();
}

GuideDocument::~GuideDocument() = default;

void GuideDocument::SetPathName(const QString& path, bool addToRecent) {
    m_strPathName = path;
    if (path.isEmpty())
        m_mark.Release();
    else
        m_mark.Take(path);
    SetTitle(QFileInfo(path).fileName());
    if (addToRecent)
        emit RecentFileAdded(path);
}

void GuideDocument::ClearPathName() {
    m_strPathName.clear();
    m_mark.Release();
}

bool GuideDocument::IsOpenElsewhere() const {
    return m_mark.MarkedElsewhere(m_strPathName);
}

void GuideDocument::SetTitle(const QString& title) {
    m_strTitle = title;
    emit TitleChanged(m_strTitle);
}

void GuideDocument::SetDefaultTitle() {
    SetTitle(tr("無題"));
}

void GuideDocument::SetModifiedFlag(bool modified) {
    if (modified)
        ++m_changes;
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit ModifiedChanged(modified);
}

bool GuideDocument::Push(QUndoCommand* command) {
    std::unique_ptr<QUndoCommand> owned(command);
    if (!command || IsGuideInUse())
        return false;
    m_undo.push(owned.release());
    return true;
}

void GuideDocument::UpdateAllViews() {
    emit UpdateRequested();
}

void GuideDocument::InitialUpdateAllViews() {
    emit InitialUpdateRequested();
}
