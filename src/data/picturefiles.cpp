#include "data/picturefiles.h"

#include "platform/filecopy.h"
#include "platform/memorylimit.h"
#include "platform/picturebudget.h"

PictureRead DiskPictureFiles::ReadSize(const QString& file, QSize& size, FileStamp& stamp) {
    return CImage::ReadSize(file, size, &stamp);
}

PictureRead DiskPictureFiles::Read(const QString& file, CImage& image, FileStamp& stamp) {
    // A file that claims more than the process can have is refused before
    // its pixels are allocated.
    PictureBudget budget(AvailableMemory());
    return image.Read(file, &budget, &stamp);
}

bool DiskPictureFiles::Write(const CImage& image, const QString& file, FileCause& cause) {
    return image.Save(file, &cause);
}

bool DiskPictureFiles::Copy(const QString& from, const QString& to, FileCause& cause) {
    return CopyWholeFile(from, to, &cause);
}
