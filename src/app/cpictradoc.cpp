#include "app/cpictradoc.h"

#include "data/cdata.h"
#include "data/documentrules.h"
#include "data/editsfile.h"
#include "data/guidecommands.h"
#include "data/guideinuse.h"
#include "data/guideread.h"
#include "data/projectfile.h"
#include "data/projectmessages.h"
#include "data/projectsave.h"
#include "export/exportcommand.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "views/balloonhost.h"
#include "views/cworkprogressdlg.h"
#include "views/exportdialogs.h"

#include <QDir>
#include <QFileInfo>

#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {
// The document's own Open and Save As dialogs.
const char* const kProjectFilter =
    QT_TRANSLATE_NOOP("CPictraDoc", "Nemor Pictraファイル(*.pictra)|*.pictra|");
// The dialog of a save the application asks for (closing, opening another guide).
const char* const kDocTypeFilter = "Nemor Pictra Files (*.pictra)|*.pictra|";
const char* const kDefaultExt = "pictra";
const char* const kOpenElsewhere =
    QT_TRANSLATE_NOOP("CPictraDoc", "%1 は、ほかに起動している Nemor Pictra でも開かれています。");
const char* const kChangedOnDisk = QT_TRANSLATE_NOOP(
    "CPictraDoc", "%1 は、開いた後または保存した後に、ほかのプログラムによって変更されています。\n"
                  "上書きすると、その変更は失われます。上書きしますか?");
const char* const kPicturesChangedOnDisk = QT_TRANSLATE_NOOP(
    "CPictraDoc",
    "%1 枚の画像ファイルが、読み込んだ後または保存した後に、ほかのプログラムによって"
    "変更されています (%2 など)。\n"
    "変更されたファイルをそのまま使って保存しますか? [いいえ] では何も保存しません。");
const char* const kPicturesUnreadable = QT_TRANSLATE_NOOP(
    "CPictraDoc",
    "%1 枚の画像を読み込めませんでした (%2 など)。それらのページには画像がありません。");

FileDialogRequest projectDialog(bool save, const char* filter, const QString& fileName = {}) {
    FileDialogRequest request;
    request.save = save;
    request.filter = CPictraDoc::tr(filter);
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

// While an open or a save runs: the guide is in use, the document busy.
class CPictraDoc::BusyScope {
public:
    BusyScope(CPictraDoc& doc, Busy what) : m_doc(doc) {
        m_doc.m_busy = what;
        emit m_doc.BusyChanged(true);
    }
    ~BusyScope() {
        m_doc.m_busy = Busy::None;
        emit m_doc.BusyChanged(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CPictraDoc& m_doc;
    const GuideInUse m_inUse;
};

CPictraDoc::CPictraDoc(QObject* parent) : GuideDocument(parent) {
    connect(&Loader(), &PictureLoader::Finished, this, &CPictraDoc::OnPicturesLoaded);
}

CPictraDoc::~CPictraDoc() = default;

QString CPictraDoc::BusyMessage() const {
    switch (m_busy) {
    case Busy::Opening:
        return tr("ガイドを開いています。終わるまでお待ちください。");
    case Busy::Saving:
        return tr("ガイドを保存しています。終わるまでお待ちください。");
    case Busy::None:
        break;
    }
    return {};
}

bool CPictraDoc::OnNewDocument() {
    if (IsGuideInUse())
        return false;
    Loader().Stop();
    ClearPathName();
    m_strDiskPath.clear();
    m_diskStamp = {};
    // The file that was open is no longer: the caption must not offer it.
    SetDefaultTitle();
    SetModifiedFlag(false);
    theData = CData();
    UndoStack().clear();
    UpdateAllViews();
    return true;
}

void CPictraDoc::SetReadAhead(std::unique_ptr<GuideReadAhead> ahead) {
    m_readAhead = std::move(ahead);
}

bool CPictraDoc::OnOpenDocument(const QString& path) {
    m_openCancelled = false;
    std::unique_ptr<GuideReadAhead> ahead = std::move(m_readAhead);
    if (ahead && ahead->Path() != path)
        ahead.reset();
    if (IsGuideInUse())
        return false; // an export is reading the guide in use
    // The project is read into a record of its own so that a file that cannot
    // be read leaves the guide in use, and the version it will be saved with,
    // untouched: a later Save must not write a half-read guide over its file.
    GuideRead read;
    if (ahead && ahead->Done()) {
        ahead->Take(read); // read while the window was being built
    } else {
        const BusyScope busy(*this, Busy::Opening);
        const bool ran = RunWithProgress(m_pDialogParent, tr("ガイドを開いています..."), true,
                                         [&](WorkProgress& progress) {
                                             const auto report = [&](int done, int total) {
                                                 progress.Set(done, total);
                                                 return !progress.Cancelled();
                                             };
                                             if (ahead)
                                                 ahead->Take(read, report);
                                             else
                                                 ReadGuide(path, read, report);
                                         });
        read.complete = read.complete && ran;
    }
    if (!read.complete) {
        formatVersion = read.versionBefore;
        m_openCancelled = true;
        return false;
    }
    if (!read.error.Ok()) {
        formatVersion = read.versionBefore;
        PictraMessageBox(OpenErrorMessage(read.error), QMessageBox::Ok, QMessageBox::Warning,
                         m_pDialogParent);
        return false;
    }
    Loader().Stop();
    UndoStack().clear();
    adoptGuide(read.data);
    m_strDiskPath = path;
    m_diskStamp = read.stamp;
    SetModifiedFlag(false);
    UpdateAllViews();
    // The pages whose edits are lost open as their pictures.
    if (!read.edits.Complete())
        PictraMessageBox(EditsLostMessage(read.edits), QMessageBox::Ok, QMessageBox::Warning,
                         m_pDialogParent);
    StartLoading();
    return true;
}

void CPictraDoc::StartLoading() {
    m_headerUnreadable = 0;
    m_firstUnreadable.clear();
    std::unordered_set<const void*> counted;
    for (const CDataList& page : theData.pages) {
        if (page.image.State() == PictureState::Unreadable &&
            counted.insert(page.image.Id()).second) {
            if (m_headerUnreadable++ == 0)
                m_firstUnreadable = page.image.File();
        }
    }
    Loader().Start(theData, theData.HasSelection() ? theData.selectedIndex : 0);
}

void CPictraDoc::OnPicturesLoaded(int unreadable, const QString& first, int noMemory) {
    const int count = m_headerUnreadable + unreadable;
    const QString file = m_headerUnreadable > 0 ? m_firstUnreadable : first;
    m_headerUnreadable = 0;
    m_firstUnreadable.clear();
    // The pages whose pictures turned out unreadable now show none.
    if (unreadable > 0)
        UpdateAllViews();
    QStringList lines;
    if (count > 0)
        lines << CPictraDoc::tr(kPicturesUnreadable).arg(count).arg(QDir::toNativeSeparators(file));
    // Their pages are marked in the list and read again when they are shown.
    if (noMemory > 0)
        lines
            << tr("メモリが足りないため、%1 枚の画像を読み込めませんでした。それらのページは一覧に"
                  "赤で示され、表示するときにもう一度読み込まれます。")
                   .arg(noMemory);
    if (!lines.isEmpty())
        PictraMessageBox(lines.join(u'\n'), QMessageBox::Ok, QMessageBox::Warning, m_pDialogParent);
}

bool CPictraDoc::MayOverwrite(const QString& path) {
    if (m_strDiskPath.isEmpty() || QDir::cleanPath(path) != QDir::cleanPath(m_strDiskPath))
        return true;
    const FileStamp now = FileStamp::Of(path);
    // A file that is gone loses nothing by being written again.
    if (!now.exists || now == m_diskStamp)
        return true;
    return PictraMessageBox(CPictraDoc::tr(kChangedOnDisk).arg(path),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
                            m_pDialogParent) == QMessageBox::Yes;
}

bool CPictraDoc::OnSaveDocument(const QString& path) {
    if (IsGuideInUse())
        return false; // an export reads the guide, or a save or open runs
    if (!MayOverwrite(path))
        return false;
    const int changes = ChangeCount();
    ProjectSave save(path, theData);
    save.SetKeptAside(UndoPictures(UndoStack()));
    ProjectError error;
    bool keptChangedFiles = false;
    {
        const BusyScope busy(*this, Busy::Saving);
        const QString text = tr("保存しています...");
        // Each step is whole or not begun: the save has no cancel button.
        auto guarded = [&](const std::function<ProjectError(WorkProgress&)>& step) {
            RunWithProgress(m_pDialogParent, text, false, [&](WorkProgress& progress) {
                try {
                    error = step(progress);
                } catch (const std::bad_alloc&) {
                    error = {ProjectError::Kind::Memory, FileCause::none, path, false};
                }
            });
        };
        guarded([&](WorkProgress&) { return save.Plan(); });
        if (error.Ok() && save.ChangedOnDisk() > 0) {
            const auto answer = PictraMessageBox(
                CPictraDoc::tr(kPicturesChangedOnDisk)
                    .arg(save.ChangedOnDisk())
                    .arg(QDir::toNativeSeparators(save.FirstChangedFile())),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, m_pDialogParent);
            if (answer != QMessageBox::Yes)
                return false;
            keptChangedFiles = true;
        }
        if (error.Ok())
            guarded([&](WorkProgress& progress) {
                save.KeepChangedFiles();
                return save.Write([&](int done, int total) { progress.Set(done, total); });
            });
    }
    if (!error.Ok()) {
        PictraMessageBox(SaveErrorMessage(error), QMessageBox::Ok, QMessageBox::Warning,
                         m_pDialogParent);
        return false;
    }
    m_strDiskPath = path;
    m_diskStamp = FileStamp::Of(path);
    // A change made while the save ran is not in the file: it stays modified.
    if (ChangeCount() == changes)
        SetModifiedFlag(false);
    // Pictures taken from files another program changed show as they are now.
    if (keptChangedFiles)
        UpdateAllViews();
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
    const QString question = tr("%1 への変更を保存しますか?").arg(name);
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
        return OpenWasCancelled() ? OpenOutcome::Declined : OpenOutcome::Failed;
    SetPathName(fullPath);
    InitialUpdateAllViews();
    TellIfOpenElsewhere();
    return OpenOutcome::Opened;
}

void CPictraDoc::TellIfOpenElsewhere() {
    if (IsOpenElsewhere())
        PictraMessageBox(CPictraDoc::tr(kOpenElsewhere).arg(GetPathName()), QMessageBox::Ok,
                         QMessageBox::Information, m_pDialogParent);
}

void CPictraDoc::OnFileNew() {
    if (IsGuideInUse())
        return;
    BalloonHidden balloon(m_pBalloonHost);
    const auto answer = PictraMessageBox(tr("変更を保存しますか？"),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         QMessageBox::Question, m_pDialogParent);
    // The guide is replaced only once it is saved: a cancelled or failed save
    // keeps it, so Yes never loses the pages it was meant to keep.
    if ((answer == QMessageBox::Yes && Save()) || answer == QMessageBox::No)
        OnNewDocument();
}

void CPictraDoc::OnFileOpen() {
    if (IsGuideInUse())
        return;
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

// While a save, an open or an export runs, the file commands do nothing: a
// second Ctrl+S does not start a second save.
void CPictraDoc::OnFileSave() {
    if (!IsGuideInUse())
        Save();
}

void CPictraDoc::OnFileSaveAs() {
    if (!IsGuideInUse())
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
    if (IsGuideInUse())
        return;
    // The command updates the views; without it they are updated all the same.
    if (!CanMovePageUp(theData) ||
        !Push(new MovePageCommand(theData, this, theData.selectedIndex, true)))
        UpdateAllViews();
}

void CPictraDoc::OnMovePageDown() {
    if (IsGuideInUse())
        return;
    if (!CanMovePageDown(theData) ||
        !Push(new MovePageCommand(theData, this, theData.selectedIndex, false)))
        UpdateAllViews();
}

void CPictraDoc::OnExport() {
    if (IsGuideInUse())
        return;
    RunExportCommand(theData, m_pBalloonHost, m_pImageView, m_pDialogParent);
}

bool CPictraDoc::OnUpdateExport() const {
    return CanExport(theData);
}
