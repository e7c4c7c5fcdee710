#include "data/projectfile.h"

#include "data/archive.h"
#include "data/paths.h"
#include "platform/memorylimit.h"
#include "platform/picturebudget.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentMap>

#include <cerrno>
#include <map>
#include <new>
#include <sys/stat.h>
#include <vector>

float formatVersion = 0.9f;

void SerializeProject(CArchive& ar, CData& data) {
    ar.Float(formatVersion);
    data.Serialize(ar);
}

QString ProjectFolder(const QString& projectPath) {
    QString folder, base;
    if (!GetPathBaseName(base, projectPath))
        return QString();
    // A bare file name stands in the current folder, and so does its folder.
    if (!GetPathFolder(folder, projectPath))
        folder.clear();
    return folder + base;
}

QString PictureFile(const QString& folder, int32_t captureNumber) {
    return folder + QStringLiteral("/Capture%1.bmp").arg(captureNumber);
}

namespace {
ProjectError fromArchive(CArchive::Error error, const QString& path) {
    ProjectError result;
    result.path = path;
    result.started = true;
    switch (error) {
    case CArchive::Error::None:
        result.kind = ProjectError::Kind::None;
        break;
    case CArchive::Error::EndOfFile:
        result.kind = ProjectError::Kind::EndOfFile;
        break;
    case CArchive::Error::Generic:
        result.kind = ProjectError::Kind::Generic;
        break;
    case CArchive::Error::Memory:
        result.kind = ProjectError::Kind::Memory;
        break;
    }
    return result;
}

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

ProjectError writeArchive(const QString& path, CData& data) {
    CArchive ar;
    SerializeProject(ar, data);
    QSaveFile file(path);
    // In a folder that takes no new file a writable project file is written in place.
    file.setDirectWriteFallback(true);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return ProjectError::FileError(CauseFromFileDevice(file, errno), path);
    errno = 0;
    if (file.write(ar.Buffer()) != ar.Buffer().size()) {
        const FileCause cause = CauseFromFileDevice(file, errno);
        file.cancelWriting();
        return ProjectError::FileError(cause, path);
    }
    errno = 0;
    if (!file.commit())
        return ProjectError::FileError(CauseFromFileDevice(file, errno), path);
    return {};
}
} // namespace

ProjectError WriteProject(const QString& path, CData& data) {
    const QString folder = ProjectFolder(path);
    if (folder.isEmpty()) // ".pictra" names no folder for the pictures
        return ProjectError::FileError(FileCause::badPath, path);
    MadeBySave made;
    if (FileCause cause = FileCause::none; !made.MakeFolder(folder, cause)) {
        made.Remove();
        return ProjectError::FileError(cause, folder);
    }

    // Each picture file is written once: of pages that share a capture number
    // the last one with a picture wins, as it would writing them in page order.
    std::map<int32_t, size_t> lastPage;
    for (size_t i = 0; i < data.pages.size(); ++i)
        if (!data.pages[i].image.IsNull())
            lastPage[data.pages[i].captureNumber] = i;
    struct Job {
        size_t page;
        QString file;
        bool existed;
        FileCause cause = FileCause::none;
    };
    std::vector<Job> jobs;
    jobs.reserve(lastPage.size());
    for (const auto& [number, page] : lastPage) {
        const QString file = PictureFile(folder, number);
        jobs.push_back({page, file, QFileInfo::exists(file)});
    }
    // Pictures are independent files: write them side by side.
    QtConcurrent::blockingMap(
        jobs, [&](Job& job) { data.pages[job.page].image.Save(job.file, &job.cause); });
    const Job* failed = nullptr;
    for (const Job& job : jobs) {
        if (!job.existed && job.cause == FileCause::none)
            made.AddFile(job.file);
        if (job.cause != FileCause::none && (!failed || job.page < failed->page))
            failed = &job;
    }
    // A picture that cannot be written fails the save before the project file
    // is touched: the previous project stays whole, with all its pictures.
    ProjectError error =
        failed ? ProjectError::FileError(failed->cause, failed->file) : writeArchive(path, data);
    if (!error.Ok())
        made.Remove();
    return error;
}

ProjectError ReadProject(const QString& path, CData& data) {
    // Ordinary reads, not a mapping: a file cut short while it is read, or a
    // network folder that fails, then gives an error rather than SIGBUS.
    try {
        QByteArray contents;
        FileCause cause = FileCause::none;
        if (!ReadRegularFile(path, contents, &cause))
            return ProjectError::FileError(cause, path);
        if (contents.isEmpty())
            return fromArchive(CArchive::Error::None, path);
        CArchive ar(contents.constData(), contents.size(), AvailableMemory());
        SerializeProject(ar, data);
        return fromArchive(ar.GetError(), path);
    } catch (const std::bad_alloc&) {
        // Whatever ran out, the read ends with the memory error.
        return fromArchive(CArchive::Error::Memory, path);
    }
}

void LoadPictures(const QString& path, CData& data) {
    for (CDataList& page : data.pages)
        page.image.Destroy();
    const QString folder = ProjectFolder(path);
    if (folder.isEmpty())
        return;
    // One read per file: pages that name the same capture share its picture.
    std::map<int32_t, CImage> pictures;
    for (const CDataList& page : data.pages)
        pictures.try_emplace(page.captureNumber);
    std::vector<std::pair<const int32_t, CImage>*> files;
    files.reserve(pictures.size());
    for (auto& entry : pictures)
        files.push_back(&entry);
    PictureBudget budget(AvailableMemory());
    QtConcurrent::blockingMap(files, [&](std::pair<const int32_t, CImage>* file) {
        file->second.Load(PictureFile(folder, file->first), &budget);
    });
    for (CDataList& page : data.pages)
        page.image = pictures[page.captureNumber];
}
