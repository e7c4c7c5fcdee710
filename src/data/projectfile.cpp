#include "data/projectfile.h"

#include "data/archive.h"
#include "data/paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentMap>

#include <cerrno>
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
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return ProjectError::FileError(CauseFromFileDevice(file, errno), path);
    const qint64 size = file.size();
    if (size == 0 && file.atEnd())
        return fromArchive(CArchive::Error::None, path);
    // Mapping keeps memory bounded whatever the file's size.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    QByteArray contents;
    const char* bytes = reinterpret_cast<const char*>(mapped);
    qint64 length = size;
    if (!mapped) {
        errno = 0;
        contents = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return ProjectError::FileError(CauseFromFileDevice(file, errno), path);
        bytes = contents.constData();
        length = contents.size();
        if (length == 0)
            return fromArchive(CArchive::Error::None, path);
    }
    CArchive ar(bytes, length);
    SerializeProject(ar, data);
    return fromArchive(ar.GetError(), path);
}

void LoadPictures(const QString& path, CData& data) {
    const QString folder = ProjectFolder(path);
    QtConcurrent::blockingMap(data.pages, [&](CDataList& page) {
        page.image.Destroy();
        if (!folder.isEmpty())
            page.image.Load(PictureFile(folder, page.captureNumber));
    });
}
