#pragma once

#include "export/pagepipeline.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class CData;

// A page's picture as the document formats (one-file HTML, Markdown, ODT)
// embed it: PNG where that is smaller than the JPEG, which is what flat
// screenshots of windows give (and keeps their text sharp), else the JPEG,
// which photographs and gradients give.
struct DocumentPicture {
    QByteArray bytes;    // the file's bytes; empty when the page has no picture
    QByteArray format;   // "png" or "jpeg"
    QSize size;          // its pixels
    bool failed = false; // the page has a picture, but it could not be made

    QString Extension() const {
        return format == "png" ? QStringLiteral("png") : QStringLiteral("jpg");
    }
    QString MimeType() const {
        return format == "png" ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
    }
};

// The JPEG quality of document pictures: high enough that window text stays
// legible.
constexpr int kDocumentJpegQuality = 90;

enum class PictureCoding {
    Smaller, // PNG or JPEG, whichever is smaller
    Png,     // PNG always (what ODF's writer stores without coding it again)
};

// The picture of page index, fitted into box (proportions kept; an empty box
// keeps the picture's size) and encoded as above. Thread-safe.
DocumentPicture MakeDocumentPicture(const CData& data, int index, QSize box,
                                    PictureCoding coding = PictureCoding::Smaller);

// The memory MakeDocumentPicture takes for a page fitted into box.
int64_t DocumentPictureBytes(const CData& data, int index, QSize box);

// The pictures of every page of a document export, made on several threads a
// few pages ahead of the writer (within the memory budget) and taken in page
// order.
class DocumentPictures {
public:
    DocumentPictures(const CData& data, QSize box, int threads, int64_t budget,
                     PictureCoding coding = PictureCoding::Smaller);
    // The next page's picture.
    DocumentPicture Next() { return *m_pipeline.Next(); }

private:
    static int64_t Largest(const CData& data, QSize box);
    PagePipeline<DocumentPicture> m_pipeline;
};
