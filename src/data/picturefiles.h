#pragma once

#include "platform/cimage.h"
#include "platform/fileerror.h"
#include "platform/filestamp.h"

#include <QSize>
#include <QString>

// The picture files of guides, as the picture store and the saves reach
// them: an interface, so that a test can hand them files that answer slowly
// or count what is done with them. Every member may be called on any thread,
// at the same time as any other.
class PictureFiles {
public:
    virtual ~PictureFiles() = default;

    // The picture's width and height from the file's headers, and the stamp
    // of the file read; Unreadable when the file cannot be opened or is no
    // picture the program reads.
    virtual PictureRead ReadSize(const QString& file, QSize& size, FileStamp& stamp) = 0;
    // The picture's pixels and the stamp of the file they came from.
    virtual PictureRead Read(const QString& file, CImage& image, FileStamp& stamp) = 0;
    // Writes the picture to file, replacing the file in one step; on failure
    // the file is as it was and cause says why.
    virtual bool Write(const CImage& image, const QString& file, FileCause& cause) = 0;
    // Copies the file from to to, replacing to in one step, the same way.
    virtual bool Copy(const QString& from, const QString& to, FileCause& cause) = 0;
};

// The files on the disk: the program's picture reader, bounded by the memory
// the process can have, its BMP writer, and a copy that shares blocks where
// the file system can.
class DiskPictureFiles : public PictureFiles {
public:
    PictureRead ReadSize(const QString& file, QSize& size, FileStamp& stamp) override;
    PictureRead Read(const QString& file, CImage& image, FileStamp& stamp) override;
    bool Write(const CImage& image, const QString& file, FileCause& cause) override;
    bool Copy(const QString& from, const QString& to, FileCause& cause) override;
};
