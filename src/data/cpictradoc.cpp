#include "data/cpictradoc.h"

#include "data/balloonhost.h"
#include "data/cdata.h"
#include "data/documentrules.h"
#include "data/guideinuse.h"
#include "data/projectfile.h"
#include "data/projectmessages.h"
#include "export/exportcommand.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"

#include <QFileInfo>

#include <utility>
#include <vector>

namespace {
// The document's own Open and Save As dialogs.
const char* const kProjectFilter = "Nemor Pictraファイル(*.pictra)|*.pictra|";
// The dialog of a save the application asks for (closing, opening another guide).
const char* const kDocTypeFilter = "Nemor Pictra Files (*.pictra)|*.pictra|";
const char* const kDefaultExt = "pictra";

FileDialogRequest projectDialog(bool save, const char* filter, const QString& fileName = {}) {
    FileDialogRequest request;
    request.save = save;
    request.filter = QString::fromUtf8(filter);
    request.defaultExt = QString::fromUtf8(kDefaultExt);
    request.fileName = fileName;
    return request;
}

// Takes over a guide read into a record of its own; pictures are moved, not copied.
void adoptGuide(CData& loaded) {
    std::vector<CDataList> pages;
    pages.swap(loaded.pages);
    theData = loaded;
    theData.pages = std::move(pages);
}
} // namespace

CPictraDoc::CPictraDoc(QObject* parent) : QObject(parent) {
    SetDefaultTitle();
}

CPictraDoc::~CPictraDoc() = default;

void CPictraDoc::SetPathName(const QString& path, bool addToRecent) {
    m_strPathName = path;
    SetTitle(QFileInfo(path).fileName());
    if (addToRecent)
        emit RecentFileAdded(path);
}

void CPictraDoc::SetTitle(const QString& title) {
    m_strTitle = title;
    emit TitleChanged(m_strTitle);
}

void CPictraDoc::SetDefaultTitle() {
    SetTitle(QString::fromUtf8("無題"));
}

void CPictraDoc::UpdateAllViews() {
    emit UpdateRequested();
}

void CPictraDoc::InitialUpdateAllViews() {
    emit InitialUpdateRequested();
}

bool CPictraDoc::OnNewDocument() {
    if (IsGuideInUse())
        return false;
    m_strPathName.clear();
    SetModifiedFlag(false);
    theData = CData();
    UpdateAllViews();
    return true;
}

bool CPictraDoc::OnOpenDocument(const QString& path) {
    if (IsGuideInUse())
        return false; // an export is reading the guide in use
    // The project is read into a record of its own so that a file that cannot
    // be read leaves the guide in use, and the version it will be saved with,
    // untouched: a later Save must not write a half-read guide over its file.
    const float previousVersion = formatVersion;
    CData loaded;
    const ProjectError error = ReadProject(path, loaded);
    if (!error.Ok()) {
        formatVersion = previousVersion;
        PictraMessageBox(OpenErrorMessage(error), QMessageBox::Ok, QMessageBox::Warning,
                         m_pDialogParent);
        return false;
    }
    LoadPictures(path, loaded);
    adoptGuide(loaded);
    SetModifiedFlag(false);
    UpdateAllViews();
    return true;
}

bool CPictraDoc::OnSaveDocument(const QString& path) {
    const ProjectError error = WriteProject(path, theData);
    if (!error.Ok()) {
        PictraMessageBox(SaveErrorMessage(error), QMessageBox::Ok, QMessageBox::Warning,
                         m_pDialogParent);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CPictraDoc::DoSave(const QString& path, bool replace) {
    QString target = path;
    if (target.isEmpty()) {
        QString proposed = m_strTitle;
        if (!proposed.isEmpty() && QFileInfo(proposed).suffix().isEmpty())
            proposed += QStringLiteral(".") + QString::fromUtf8(kDefaultExt);
        target = PictraFileDialog(projectDialog(true, kDocTypeFilter, proposed), m_pDialogParent);
        if (target.isEmpty())
            return false;
    }
    if (!OnSaveDocument(target))
        return false;
    if (replace)
        SetPathName(target);
    return true;
}

bool CPictraDoc::DoFileSave() {
    return DoSave(m_strPathName);
}

bool CPictraDoc::SaveModified() {
    if (!IsModified())
        return true;
    const QString name = m_strPathName.isEmpty() ? m_strTitle : QFileInfo(m_strPathName).fileName();
    const QString question = QString::fromUtf8("%1 への変更を保存しますか?").arg(name);
    switch (PictraMessageBox(question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                             QMessageBox::Question, m_pDialogParent)) {
    case QMessageBox::Yes:
        return DoFileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool CPictraDoc::OpenDocumentFile(const QString& path) {
    // A path from the command line may be relative to where the program started.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    if (IsGuideInUse() || !SaveModified())
        return false;
    if (!OnOpenDocument(fullPath))
        return false;
    SetPathName(fullPath);
    InitialUpdateAllViews();
    return true;
}

void CPictraDoc::OnFileNew() {
    BalloonHidden balloon(m_pBalloonHost);
    const auto answer = PictraMessageBox(QString::fromUtf8("変更を保存しますか？"),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         QMessageBox::Question, m_pDialogParent);
    // The guide is replaced only once it is saved: a cancelled or failed save
    // keeps it, so Yes never loses the pages it was meant to keep.
    if ((answer == QMessageBox::Yes && Save()) || answer == QMessageBox::No)
        OnNewDocument();
}

void CPictraDoc::OnFileOpen() {
    BalloonHidden balloon(m_pBalloonHost);
    const QString path = PictraFileDialog(projectDialog(false, kProjectFilter), m_pDialogParent);
    if (path.isEmpty())
        return;
    // Unsaved pages are not dropped without asking.
    if (!SaveModified())
        return;
    if (OnOpenDocument(path))
        SetPathName(path);
}

void CPictraDoc::OnFileSave() {
    Save();
}

void CPictraDoc::OnFileSaveAs() {
    SaveAs();
}

bool CPictraDoc::Save() {
    BalloonHidden balloon(m_pBalloonHost);
    if (!IsProjectExtension(m_strPathName))
        return SaveAs();
    const QString path = m_strPathName;
    const bool saved = OnSaveDocument(path);
    SetPathName(path);
    return saved;
}

bool CPictraDoc::SaveAs() {
    BalloonHidden balloon(m_pBalloonHost);
    const QString path = PictraFileDialog(projectDialog(true, kProjectFilter), m_pDialogParent);
    if (path.isEmpty())
        return false;
    const bool saved = OnSaveDocument(path);
    SetPathName(path);
    return saved;
}

void CPictraDoc::OnMovePageUp() {
    theData.MovePageUp();
    UpdateAllViews();
}

void CPictraDoc::OnMovePageDown() {
    theData.MovePageDown();
    UpdateAllViews();
}

void CPictraDoc::OnExport() {
    RunExportCommand(theData, m_pBalloonHost, m_pDialogParent);
}

bool CPictraDoc::OnUpdateExport() const {
    return CanExport(theData);
}
