#pragma once

#include <QString>

#include <functional>

class BalloonHost;
class CData;
class CExportDlg;
class QWidget;

// The export command (32784): asks for a file name, and by its extension
// writes the HTML page with its pictures or runs the movie export. The
// balloon is hidden from before the file dialog until the command ends, then
// brought back by its commit step. The document is not marked modified; the
// guide's title takes the title confirmed in the settings dialog.
void RunExportCommand(CData& data, BalloonHost* balloon, QWidget* parent);

// Enabling rule of the export command: the guide has at least one page.
bool CanExport(const CData& data);

// The save dialog's filter and default extension.
extern const char* const kExportFilter;
extern const char* const kExportDefaultExt;

enum class ExportKind { None, Html, Movie };
// "html" or "avi" as the chosen name's extension, ignoring the case of ASCII
// letters only; anything else (".htm", no extension) exports nothing.
ExportKind ExportKindOf(const QString& path);

// The movie branch, run with the chosen path for an ".avi" name; the balloon
// is handled by the command around it. Without one installed the command runs
// the movie export (RunMovieExport); tests install their own.
using MovieExportBranch = std::function<void(const QString& path)>;
void SetMovieExportBranch(MovieExportBranch branch);

// Tests may answer the settings dialog instead: the hook gets the dialog with
// its members filled, may change m_title, m_width and m_height, and returns
// true for OK. nullptr restores the real dialog; returns the previous hook.
using ExportSettingsHook = bool (*)(CExportDlg& dialog);
ExportSettingsHook SetExportSettingsHook(ExportSettingsHook hook);
