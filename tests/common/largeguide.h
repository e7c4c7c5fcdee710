#pragma once

// Guides of many pages for the tests of large guides: the picture files are
// hard links to a few distinct pictures, so that the disk holds little, while
// every page still has a file (and a picture) of its own.

#include "data/cdata.h"
#include "data/projectfile.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

// The picture of distinct picture k: rows of grey levels, and k in the first
// pixels, so that pictures and rows tell apart.
inline CImage LargeGuidePicture(int width, int height, int k) {
    CImage image;
    if (!image.Create(width, height))
        return image;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.GetBits() + y * image.GetPitch();
        for (int x = 0; x < width * 3; ++x)
            row[x] = uchar((x / 3 + y * 2 + k * 40) & 0xFF);
    }
    image.GetBits()[0] = uchar(k);
    return image;
}

// Writes project (a path ending in ".pictra") with pages pages whose files
// link to distinct pictures of width x height; false when it cannot.
inline bool WriteLargeGuide(const QString& project, int pages, int width, int height,
                            int distinct = 4) {
    CData data;
    for (int i = 0; i < pages; ++i)
        data.pages.emplace_back(CImage(), i, QStringLiteral("page %1").arg(i + 1));
    data.nextCaptureNumber = pages;
    if (!WriteProject(project, data).Ok())
        return false;
    const QString folder = ProjectFolder(project);
    for (int k = 0; k < distinct; ++k)
        if (!LargeGuidePicture(width, height, k).Save(folder + QStringLiteral("/P%1.bmp").arg(k)))
            return false;
    for (int i = 0; i < pages; ++i) {
        const QByteArray from =
            QFile::encodeName(folder + QStringLiteral("/P%1.bmp").arg(i % distinct));
        const QByteArray to = QFile::encodeName(PictureFile(folder, i));
        if (::link(from.constData(), to.constData()) != 0)
            return false;
    }
    return true;
}
