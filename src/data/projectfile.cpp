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
#include <numeric>

float formatVersion = 0.9f;

void SerializeProject(CArchive& ar, CData& data) {
    ar.Float(formatVersion);
    data.Serialize(ar);
}

QString ProjectFolder(const QString& projectPath) {
    QString folder, base;
    if (!GetPathFolder(folder, projectPath) || !GetPathBaseName(base, projectPath))
        return QString();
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
    const QString folder = ProjectFolder(path);
    if (folder.isEmpty()) // ".pictra" names no folder for the pictures
        return ProjectError::FileError(FileCause::badPath, path);
    QDir().mkpath(folder);

    // Pictures are independent files: write them side by side.
    std::vector<FileCause> causes(data.pages.size(), FileCause::none);
    std::vector<size_t> order(data.pages.size());
    std::iota(order.begin(), order.end(), size_t(0));
    QtConcurrent::blockingMap(order, [&](size_t i) {
        const CDataList& page = data.pages[i];
        if (!page.image.IsNull())
            page.image.Save(PictureFile(folder, page.captureNumber), &causes[i]);
    });
    ProjectError pictureError;
    for (size_t i = 0; i < causes.size(); ++i) {
        if (causes[i] != FileCause::none) {
            pictureError = ProjectError::FileError(
                causes[i], PictureFile(folder, data.pages[i].captureNumber));
            break;
        }
    }

    CArchive ar;
    SerializeProject(ar, data);
    QSaveFile file(path);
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
    return pictureError;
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
