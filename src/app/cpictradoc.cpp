#include "app/cpictradoc.h"

#include "data/cdata.h"
#include "data/documentrules.h"
#include "data/guideinuse.h"
#include "data/projectfile.h"
#include "data/projectmessages.h"
#include "export/exportcommand.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "views/balloonhost.h"
#include "views/exportdialogs.h"

#include <QDir>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace {
// The document's own Open and Save As dialogs.
const char* const kProjectFilter = "Nemor Pictraファイル(*.pictra)|*.pictra|";
// The dialog of a save the application asks for (closing, opening another guide).
const char* const kDocTypeFilter = "Nemor Pictra Files (*.pictra)|*.pictra|";
const char* const kDefaultExt = "pictra";
const char* const kOpenElsewhere = "%1 は、ほかに起動している Nemor Pictra でも開かれています。";
const char* const kChangedOnDisk =
    "%1 は、開いた後または保存した後に、ほかのプログラムによって変更されています。\n"
    "上書きすると、その変更は失われます。上書きしますか?";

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

CPictraDoc::CPictraDoc(QObject* parent) : GuideDocument(parent) {}

CPictraDoc::~CPictraDoc() = default;

bool CPictraDoc::OnNewDocument() {
    if (IsGuideInUse())
        return false;
    ClearPathName();
    m_strDiskPath.clear();
    m_diskStamp = {};
    // The file that was open is no longer: the caption must not offer it.
    SetDefaultTitle();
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
    // Taken before the read, so that a change made while reading counts too.
    const FileStamp stamp = FileStamp::Of(path);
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
    m_strDiskPath = path;
    m_diskStamp = stamp;
    SetModifiedFlag(false);
    UpdateAllViews();
    return true;
}

bool CPictraDoc::MayOverwrite(const QString& path) {
    if (m_strDiskPath.isEmpty() || QDir::cleanPath(path) != QDir::cleanPath(m_strDiskPath))
        return true;
    const FileStamp now = FileStamp::Of(path);
    // A file that is gone loses nothing by being written again.
    if (!now.exists || now == m_diskStamp)
        return true;
    return PictraMessageBox(QString::fromUtf8(kChangedOnDisk).arg(path),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
                            m_pDialogParent) == QMessageBox::Yes;
}

bool CPictraDoc::OnSaveDocument(const QString& path) {
    if (!MayOverwrite(path))
        return false;
    const ProjectError error = WriteProject(path, theData);
    if (!error.Ok()) {
        PictraMessageBox(SaveErrorMessage(error), QMessageBox::Ok, QMessageBox::Warning,
                         m_pDialogParent);
        return false;
    }
    m_strDiskPath = path;
    m_diskStamp = FileStamp::Of(path);
    SetModifiedFlag(false);
    emit Saved(path);
    return true;
}

bool CPictraDoc::DoSave(const QString& path, bool replace) {
    QString target = path;
    if (target.isEmpty()) {
        QString proposed = GetTitle();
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
    return DoSave(GetPathName());
}

bool CPictraDoc::SaveModified() {
    if (!IsModified())
        return true;
    const QString name = GetPathName().isEmpty() ? GetTitle() : QFileInfo(GetPathName()).fileName();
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

CPictraDoc::OpenOutcome CPictraDoc::OpenDocumentFile(const QString& path) {
    // A path from the command line may be relative to where the program started.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    if (IsGuideInUse() || !SaveModified())
        return OpenOutcome::Declined;
    if (!OnOpenDocument(fullPath))
        return OpenOutcome::Failed;
    SetPathName(fullPath);
    InitialUpdateAllViews();
    TellIfOpenElsewhere();
    return OpenOutcome::Opened;
}

void CPictraDoc::TellIfOpenElsewhere() {
    if (IsOpenElsewhere())
        PictraMessageBox(QString::fromUtf8(kOpenElsewhere).arg(GetPathName()), QMessageBox::Ok,
                         QMessageBox::Information, m_pDialogParent);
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
    if (OnOpenDocument(path)) {
        SetPathName(path);
        TellIfOpenElsewhere();
    }
}

void CPictraDoc::OnFileSave() {
    Save();
}

void CPictraDoc::OnFileSaveAs() {
    SaveAs();
}

bool CPictraDoc::Save() {
    BalloonHidden balloon(m_pBalloonHost);
    if (!IsProjectExtension(GetPathName()))
        return SaveAs();
    // A failed save leaves the path, the title and the recent-file list alone.
    const QString path = GetPathName();
    if (!OnSaveDocument(path))
        return false;
    SetPathName(path);
    return true;
}

bool CPictraDoc::SaveAs() {
    BalloonHidden balloon(m_pBalloonHost);
    const QString path = PictraFileDialog(projectDialog(true, kProjectFilter), m_pDialogParent);
    if (path.isEmpty())
        return false;
    // The guide takes the new name only once it is saved there.
    if (!OnSaveDocument(path))
        return false;
    SetPathName(path);
    return true;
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
    RunExportCommand(theData, m_pBalloonHost, m_pImageView, m_pDialogParent);
}

bool CPictraDoc::OnUpdateExport() const {
    return CanExport(theData);
}
