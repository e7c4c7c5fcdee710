#include "data/projectfile.h"

#include "data/archive.h"
#include "data/paths.h"
#include "data/picturethreads.h"
#include "data/projectsave.h"
#include "platform/memorylimit.h"
#include "platform/regularfile.h"

#include <atomic>
#include <map>
#include <new>
#include <set>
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
} // namespace

ProjectError WriteProject(const QString& path, CData& data) {
    ProjectSave save(path, data);
    if (ProjectError error = save.Plan(); !error.Ok())
        return error;
    save.KeepChangedFiles(); // nobody to ask: another program's change is not undone
    return save.Write();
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

bool LoadPictures(const QString& path, CData& data, PictureStore& store,
                  const std::function<bool(int, int)>& progress) {
    for (CDataList& page : data.pages)
        page.image.Destroy();
    const QString folder = ProjectFolder(path);
    if (folder.isEmpty())
        return true;
    // One picture per file: pages that name the same capture share it.
    std::map<int32_t, StoredPicture> pictures;
    for (const CDataList& page : data.pages)
        pictures.try_emplace(page.captureNumber);
    std::vector<std::pair<const int32_t, StoredPicture>*> files;
    files.reserve(pictures.size());
    for (auto& entry : pictures)
        files.push_back(&entry);
    const int total = int(files.size());
    std::atomic<int> done = 0;
    std::atomic<bool> stopped = false;
    ForEachOnPictureThreads(files.size(), [&](size_t n) {
        if (stopped)
            return;
        files[n]->second = store.Open(PictureFile(folder, files[n]->first));
        if (progress && !progress(++done, total))
            stopped = true;
    });
    if (stopped)
        return false;
    for (CDataList& page : data.pages)
        page.image = pictures[page.captureNumber];
    return true;
}

int VerifyPictures(const CData& data) {
    std::vector<StoredPicture> pictures;
    std::set<const void*> seen;
    for (const CDataList& page : data.pages)
        if (!page.image.IsNull() && seen.insert(page.image.Id()).second)
            pictures.push_back(page.image);
    std::atomic<int> unreadable = 0;
    ForEachOnPictureThreads(pictures.size(), [&](size_t n) {
        if (pictures[n].State() == PictureState::Waiting &&
            pictures[n].Preload() == PictureState::Unreadable)
            ++unreadable;
    });
    return unreadable;
}
