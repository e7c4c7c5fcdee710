#include "data/projectsave.h"

#include "data/archive.h"
#include "data/editsfile.h"
#include "data/picturestore.h"
#include "data/picturethreads.h"
#include "data/projectfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <map>
#include <new>
#include <sys/stat.h>

namespace {
// What a save made that was not there before, taken away again when the save
// fails: the folders it created and the picture files that are new.
class MadeBySave {
public:
    // Creates folder and any missing folder above it, noting what it made.
    // On failure cause says why.
    bool MakeFolder(const QString& folder, FileCause& cause) {
        QStringList missing;
        for (QString at = QDir::cleanPath(folder); !QFileInfo::exists(at);) {
            missing.prepend(at);
            const QString parent = QFileInfo(at).path();
            if (parent == at)
                break;
            at = parent;
        }
        for (const QString& at : std::as_const(missing)) {
            if (::mkdir(QFile::encodeName(at).constData(), 0777) != 0 && errno != EEXIST) {
                cause = CauseFromErrno(errno, at);
                return false;
            }
            m_folders.prepend(at);
        }
        if (!QFileInfo(folder).isDir()) {
            cause = FileCause::badPath; // a file stands where the folder goes
            return false;
        }
        return true;
    }
    void AddFile(const QString& file) { m_files.append(file); }
    void Remove() const {
        for (const QString& file : m_files)
            QFile::remove(file);
        for (const QString& folder : m_folders) // the deepest first
            if (!QDir().rmdir(folder))
                break;
    }

private:
    QStringList m_folders;
    QStringList m_files;
};

ProjectError writeArchive(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // In a folder that takes no new file a writable project file is written in place.
    file.setDirectWriteFallback(true);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return ProjectError::FileError(CauseFromFileDevice(file, errno), path);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const FileCause cause = CauseFromFileDevice(file, errno);
        file.cancelWriting();
        return ProjectError::FileError(cause, path);
    }
    errno = 0;
    if (!file.commit())
        return ProjectError::FileError(CauseFromFileDevice(file, errno), path);
    return {};
}

// Whether a and b are one file (a hard link to it counts).
bool sameFile(const FileStamp& a, const FileStamp& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

// The step of a picture on the disk, from where it is and where it goes.
void decide(PictureStep& step) {
    if (step.picture.IsChanged()) {
        step.kind = PictureStep::Kind::Write;
        return;
    }
    step.source = step.picture.File();
    const FileStamp now = FileStamp::Of(step.source);
    if (!now.exists) {
        // Deleted by someone: written again when its pixels are still here.
        step.pixels = step.picture.HeldPixels();
        step.kind = step.pixels.IsNull() ? PictureStep::Kind::Changed : PictureStep::Kind::Write;
    } else if (now != step.picture.Stamp())
        step.kind = PictureStep::Kind::Changed;
    else if (step.source == step.file || sameFile(now, FileStamp::Of(step.file)))
        step.kind = PictureStep::Kind::Keep;
    else
        step.kind = PictureStep::Kind::Copy;
}
} // namespace

ProjectSave::ProjectSave(const QString& path, CData& data)
    : m_path(path), m_folder(ProjectFolder(path)), m_files(PictureStore::Default().Files()) {
    CArchive ar;
    SerializeProject(ar, data);
    m_archive = ar.Buffer();
    if (m_folder.isEmpty())
        return;
    // Each picture file is written once: of pages that share a capture number
    // the last one with a picture wins, as it would writing them in page order.
    std::map<int32_t, size_t> lastPage;
    for (size_t i = 0; i < data.pages.size(); ++i)
        if (!data.pages[i].image.IsNull())
            lastPage[data.pages[i].captureNumber] = i;
    m_steps.reserve(lastPage.size());
    for (const auto& [number, page] : lastPage) {
        PictureStep step;
        step.page = page;
        step.picture = data.pages[page].image;
        step.file = PictureStore::FileKey(PictureFile(m_folder, number));
        m_steps.push_back(std::move(step));
    }
    // The originals of edited pages, after the pictures.
    for (const auto& [number, page] : lastPage) {
        const PageEditsPtr& edits = data.pages[page].edits;
        if (!edits || edits->original.IsNull())
            continue;
        PictureStep step;
        step.page = page;
        step.picture = edits->original;
        step.file = PictureStore::FileKey(OriginalFile(m_folder, number));
        m_steps.push_back(std::move(step));
        m_anyEdits = true;
    }
    m_edits = EditsJson(data);
}

ProjectError ProjectSave::Plan() {
    if (m_folder.isEmpty()) // ".pictra" names no folder for the pictures
        return ProjectError::FileError(FileCause::badPath, m_path);
    for (PictureStep& step : m_steps)
        decide(step);
    return {};
}

int ProjectSave::ChangedOnDisk() const {
    int count = 0;
    for (const PictureStep& step : m_steps)
        count += step.kind == PictureStep::Kind::Changed;
    return count;
}

QString ProjectSave::FirstChangedFile() const {
    for (const PictureStep& step : m_steps)
        if (step.kind == PictureStep::Kind::Changed)
            return step.source;
    return {};
}

void ProjectSave::KeepChangedFiles() {
    std::vector<PictureStep> kept;
    kept.reserve(m_steps.size());
    for (PictureStep& step : m_steps) {
        if (step.kind == PictureStep::Kind::Changed) {
            step.picture.Reread();
            if (step.picture.IsNull())
                continue; // gone or unreadable now: its page has no picture to save
            decide(step);
        }
        kept.push_back(std::move(step));
    }
    m_steps = std::move(kept);
}

int ProjectSave::PicturesToWrite() const {
    int count = 0;
    for (const PictureStep& step : m_steps)
        count += step.kind == PictureStep::Kind::Write || step.kind == PictureStep::Kind::Copy;
    return count;
}

ProjectError ProjectSave::Write(const std::function<void(int, int)>& progress) {
    if (m_folder.isEmpty())
        return ProjectError::FileError(FileCause::badPath, m_path);
    MadeBySave made;
    if (FileCause cause = FileCause::none; !made.MakeFolder(m_folder, cause)) {
        made.Remove();
        return ProjectError::FileError(cause, m_folder);
    }

    struct Job {
        PictureStep* step;
        bool existed;
    };
    std::vector<Job> jobs;
    for (PictureStep& step : m_steps)
        if (step.kind == PictureStep::Kind::Write || step.kind == PictureStep::Kind::Copy)
            jobs.push_back({&step, QFileInfo::exists(step.file)});
    // A picture kept aside (by an undo step) that stands for a file about to
    // be replaced keeps its pixels in memory instead.
    for (const StoredPicture& kept : m_keptAside) {
        const QString file = kept.File();
        if (file.isEmpty())
            continue;
        for (const Job& job : jobs)
            if (job.existed && job.step->file == file && !kept.SameAs(job.step->picture)) {
                kept.KeepInMemory();
                break;
            }
    }
    const int total = int(jobs.size());
    std::atomic<int> done = 0;
    PictureFiles& files = *m_files;
    // Pictures are independent files: written side by side.
    ForEachOnPictureThreads(jobs.size(), [&](size_t n) {
        Job& job = jobs[n];
        PictureStep& step = *job.step;
        step.cause = FileCause::none;
        if (step.kind == PictureStep::Kind::Copy) {
            files.Copy(step.source, step.file, step.cause);
        } else {
            const CImage pixels = step.pixels.IsNull() ? step.picture.Pixels() : step.pixels;
            if (pixels.IsNull())
                step.noMemory = true;
            else
                files.Write(pixels, step.file, step.cause);
        }
        if (progress)
            progress(++done, total);
    });
    const PictureStep* failed = nullptr;
    for (const Job& job : jobs) {
        const PictureStep& step = *job.step;
        const bool ok = !step.noMemory && step.cause == FileCause::none;
        if (!job.existed && ok)
            made.AddFile(step.file);
        if (!ok && (!failed || step.page < failed->page))
            failed = &step;
    }
    // A picture that cannot be written fails the save before the project file
    // is touched: the previous project stays whole, with all its pictures.
    ProjectError error;
    if (failed && failed->noMemory)
        error = {ProjectError::Kind::Memory, FileCause::none, failed->file, false};
    else if (failed)
        error = ProjectError::FileError(failed->cause, failed->file);
    // The edits file goes with the pictures it describes: a folder that
    // has one, or originals, gets it again even without edits, so that it
    // never names marks the pictures no longer have.
    const QString editsFile = EditsFile(m_folder);
    const bool writeEdits =
        m_anyEdits || QFileInfo::exists(editsFile) ||
        !QDir(m_folder).entryList({QStringLiteral("Original*.png")}, QDir::Files).isEmpty();
    if (!failed && writeEdits) {
        const bool existed = QFileInfo::exists(editsFile);
        error = writeArchive(editsFile, m_edits);
        if (error.Ok() && !existed)
            made.AddFile(editsFile);
    }
    if (!failed && error.Ok())
        error = writeArchive(m_path, m_archive);
    if (!error.Ok()) {
        made.Remove();
        return error;
    }
    // The pictures now stand for the files of the saved guide.
    for (const PictureStep& step : m_steps) {
        const bool written =
            step.kind == PictureStep::Kind::Write || step.kind == PictureStep::Kind::Copy;
        if (written || (step.kind == PictureStep::Kind::Keep && step.picture.File() != step.file))
            step.picture.TakeFile(step.file, FileStamp::Of(step.file));
    }
    return {};
}
