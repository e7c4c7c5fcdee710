#pragma once

#include <QString>

#include <functional>
#include <memory>

class CData;
class HtmlExportProgress;

// The settings an HTML export asks for: the page title and the picture size.
// The dialog opens with the size given, which is also the base its two size
// fields keep the proportion of.
struct HtmlExportSettings {
    QString title;
    int width = 0;
    int height = 0;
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
    // chosen full path, or an empty text when cancelled.
    virtual QString AskExportPath() = 0;
    // The HTML settings dialog, opened with settings; true for OK, which leaves
    // the confirmed title and size in them.
    virtual bool AskHtmlSettings(HtmlExportSettings& settings) = 0;
    // The movie settings dialog, the same way.
    virtual bool AskMovieSettings(MovieExportSettings& settings) = 0;
    // Told how the pictures of an HTML export go, for as long as it lives (a
    // dialog that appears when they take long, with a button that stops them).
    virtual std::unique_ptr<HtmlExportProgress> ShowProgress() = 0;
    // Records the movie at path, every page for data's seconds at data's
    // output size, while the user is asked to wait; false when it could not
    // be written.
    virtual bool RecordMovie(const QString& path) = 0;
    virtual void ShowWarning(const QString& text) = 0;
    virtual void ShowInformation(const QString& text) = 0;
};

// The export command (32784): asks for a file name, and by its extension
// writes the HTML page with its pictures or runs the movie export. The
// document is not marked modified; the guide's title takes the title
// confirmed in the settings dialog.
void RunExportCommand(CData& data, ExportHost& host);

// Enabling rule of the export command: the guide has at least one page.
bool CanExport(const CData& data);

// The save dialog's filter and default extension.
extern const char* const kExportFilter;
extern const char* const kExportDefaultExt;

enum class ExportKind { None, Html, Movie };
// "html" or "avi" as the chosen name's extension, ignoring the case of ASCII
// letters only; anything else (".htm", no extension) exports nothing.
ExportKind ExportKindOf(const QString& path);

// The movie branch, run with the chosen path for an ".avi" name. Without one
// installed the command runs the movie export (RunMovieExport); tests install
// their own.
using MovieExportBranch = std::function<void(const QString& path)>;
void SetMovieExportBranch(MovieExportBranch branch);
