#pragma once

#include "export/exporttask.h"
#include "export/pdfexport.h"

#include <QString>

#include <functional>
#include <memory>

class CData;

// What the export command writes: the HTML page with its pictures and the AVI
// movie, and the one-file formats beside them.
enum class ExportKind { None, Html, Movie, SingleHtml, Markdown, Pdf, Odt, Mp4, WebM, Gif };

// The settings an HTML export asks for: the page title and the picture size.
// The dialog opens with the size given, which is also the base its two size
// fields keep the proportion of.
struct HtmlExportSettings {
    QString title;
    int width = 0;
    int height = 0;
};

// The settings a document export (one-file HTML, Markdown, PDF, ODT) asks
// for: the title, the size the pictures are fitted into, and for a PDF the
// paper.
struct DocumentExportSettings {
    ExportKind kind = ExportKind::SingleHtml;
    QString title;
    int width = 0;
    int height = 0;
    PaperSize paper = PaperSize::A4;
};

// The settings a movie asks for: the seconds each page is shown and the frame
// size, opened the same way.
struct MovieExportSettings {
    int frameSeconds = 0;
    int width = 0;
    int height = 0;
};

// What the export command needs of the program's windows: its dialogs, the
// progress of the pictures, the recording of a movie and the messages.
class ExportHost {
public:
    virtual ~ExportHost() = default;

    // The save dialog of the command (kExportFilter, kExportDefaultExt): the
    // chosen full path, or an empty text when cancelled, and the file type
    // that was selected (its place in kExportFilter).
    struct PathChoice {
        QString path;
        int fileType = -1;
    };
    virtual PathChoice AskExportPath() = 0;
    // The HTML settings dialog, opened with settings; true for OK, which leaves
    // the confirmed title and size in them.
    virtual bool AskHtmlSettings(HtmlExportSettings& settings) = 0;
    // The movie settings dialog, the same way.
    virtual bool AskMovieSettings(MovieExportSettings& settings) = 0;
    // The settings dialog of a document export, the same way.
    virtual bool AskDocumentSettings(DocumentExportSettings& settings) = 0;
    // Told how an export goes, for as long as it lives (a dialog that appears
    // when it takes long, with a button that stops it).
    virtual std::unique_ptr<ExportProgress> ShowProgress() = 0;
    // Records the movie at path, every page for data's seconds at data's
    // output size, while the user is asked to wait; false when it could not
    // be written.
    virtual bool RecordMovie(const QString& path) = 0;
    virtual void ShowWarning(const QString& text) = 0;
    virtual void ShowInformation(const QString& text) = 0;
};

// The export command (32784): asks for a file name, and by its extension
// (and, for ".html", the file type selected) writes the HTML page with its
// pictures, runs the movie export, or writes one of the one-file formats. The
// document is not marked modified; the guide's title takes the title
// confirmed in the settings dialog.
void RunExportCommand(CData& data, ExportHost& host);

// Enabling rule of the export command: the guide has at least one page.
bool CanExport(const CData& data);

// The save dialog's filter and default extension: the HTML page and the AVI
// movie first, then the one-file formats.
extern const char* const kExportFilter; // translated in the context "ExportDialog"
extern const char* const kExportDefaultExt;
// The place of the one-file HTML type in the filter.
constexpr int kSingleFileHtmlType = 2;

// The chosen name's extension, ignoring the case of ASCII letters only:
// "html" (the one-file page when fileType is kSingleFileHtmlType, else the
// page with its pictures), "avi", "md", "pdf", "odt", "mp4", "webm", "gif";
// anything else (".htm", no extension) exports nothing.
ExportKind ExportKindOf(const QString& path, int fileType = -1);
// Whether the kind is one of the one-file formats, and of those a movie.
bool IsSharedExport(ExportKind kind);
bool IsVideoExport(ExportKind kind);

// The movie branch, run with the chosen path for an ".avi" name. Without one
// installed the command runs the movie export (RunMovieExport); tests install
// their own.
using MovieExportBranch = std::function<void(const QString& path)>;
void SetMovieExportBranch(MovieExportBranch branch);
