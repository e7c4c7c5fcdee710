#pragma once

#include "export/exporttask.h"
#include "platform/fileerror.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class CData;

// Told how the pictures of an HTML export go: the progress of every export
// (see ExportProgress). Step is called once before the first picture, after
// each picture and at least every 50 ms in between, and once more with the
// final count when the pictures end. Returning false stops the export before
// the next picture; the pictures being written at that moment are finished.
// `done` counts the pictures dealt with, including any that could not be
// saved.
using HtmlExportProgress = ExportProgress;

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

// Why a picture of an HTML export is missing.
enum class PictureFault {
    None,
    EmptySize, // a width or height below 1
    TooLarge,  // more pixels than a picture may have
    NoMemory,  // the memory for it could not be had
    NotSaved,  // its file could not be written (see the report's cause)
};

// What became of the pictures of an HTML export.
struct HtmlPictureReport {
    int missing = 0;                         // pictures that could not be made or saved
    int firstMissing = -1;                   // the position of the first of them
    PictureFault fault = PictureFault::None; // why that one is missing
    FileCause cause = FileCause::none;       // NotSaved: the file error
    QString file;                            // NotSaved: the file
    int64_t peakBytes = 0; // the most memory the pictures in flight were given at once
};

// Whether pictures of width x height can be made at all: None, EmptySize or
// TooLarge.
PictureFault HtmlPictureSizeFault(int width, int height);
// Why pictures of width x height cannot be made (EmptySize, TooLarge, NoMemory).
QString PictureSizeMessage(PictureFault fault, int width, int height);
// The message for missing pictures: how many, and why the first is missing.
QString PictureReportMessage(const HtmlPictureReport& report, int width, int height);

// Writes the HTML page at path, then the folder "images" beside it with one
// JPEG per page, "image<position>.jpg", each width x height pixels. Pictures
// are encoded on up to `threads` threads (0: one per processor), and only as
// many at once as fit memoryBudget bytes (0: DefaultExportBudget); the files
// are the same whatever the numbers. Returns false when the HTML file cannot
// be written: then no folder and no picture is made. A picture that cannot be
// made or saved is left out (no file of its name remains) and the others are
// still written; report, when given, says how many and why.
bool ExportHtml(const CData& data, const QString& path, QString title, int width, int height,
                HtmlExportProgress* progress = nullptr, int threads = 0,
                HtmlPictureReport* report = nullptr, int64_t memoryBudget = 0);
