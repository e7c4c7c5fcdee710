#pragma once

#include <QByteArray>
#include <QString>

class CData;

// Told how the pictures of an HTML export go. Step is called on the thread
// that runs the export: once before the first picture, after each picture and
// at least every 50 ms in between, and once more with the final count when
// the pictures end. Returning false stops the export before the next picture;
// the pictures being written at that moment are finished. `done` counts the
// pictures dealt with, including any that could not be saved.
class HtmlExportProgress {
public:
    virtual ~HtmlExportProgress() = default;
    virtual bool Step(int done, int total) = 0;
};

// The address of the product's web page linked from the page footer: the
// setting "Export/WebPageAddress" of the per-user settings, with a default.
QString ProductPageAddress();
extern const char* const kDefaultProductPageAddress;

// The bytes of the HTML page for the pages of data: UTF-8 without a byte-order
// mark, every line ended by "\r\n". Titles and descriptions are written as
// they are, unescaped: descriptions carry their line breaks as "<br />".
QByteArray BuildHtmlPage(const CData& data, const QString& title, const QString& pageAddress);

// The folder the pictures of an export to htmlPath go to: "images" beside it.
QString HtmlImageFolder(const QString& htmlPath);

// Writes the HTML page at path, then the folder "images" beside it with one
// JPEG per page, "image<position>.jpg", each width x height pixels. Pictures
// are encoded on up to `threads` threads (0: one per processor); the files are
// the same whatever the number. Returns false when the HTML file cannot be
// written: then no folder and no picture is made. A picture that cannot be
// made or saved is left out silently and the others are still written.
bool ExportHtml(const CData& data, const QString& path, QString title, int width, int height,
                HtmlExportProgress* progress = nullptr, int threads = 0);
