#pragma once

#include "export/exportcommand.h"

#include <QString>

class BalloonHost;
class CData;
class CDocumentExportDlg;
class CExportDlg;
class CMovieDlg;
class CPictraView;
class QWidget;

// The export command's host made of the program's dialogs, owned by parent:
// the file dialog, the settings dialogs, the progress dialog and the message
// boxes. Movies are recorded in view (none: a movie cannot be written).
class ExportDialogs : public ExportHost {
public:
    ExportDialogs(CPictraView* view, QWidget* parent) : m_view(view), m_parent(parent) {}

    PathChoice AskExportPath() override;
    bool AskHtmlSettings(HtmlExportSettings& settings) override;
    bool AskMovieSettings(MovieExportSettings& settings) override;
    bool AskDocumentSettings(DocumentExportSettings& settings) override;
    std::unique_ptr<ExportProgress> ShowProgress() override;
    bool RecordMovie(const QString& path) override;
    void ShowWarning(const QString& text) override;
    void ShowInformation(const QString& text) override;

private:
    CPictraView* m_view;
    QWidget* m_parent;
};

// The export command with the program's dialogs. The balloon is hidden from
// before the file dialog until the command ends, then brought back by its
// commit step.
void RunExportCommand(CData& data, BalloonHost* balloon, CPictraView* view, QWidget* parent);
// The movie branch of the export command with the program's dialogs.
void RunMovieExport(CData& data, CPictraView* view, const QString& path, QWidget* parent);

// Tests may answer a settings dialog instead: the hook gets the dialog with
// its members filled, may change them (the title or seconds, m_width and
// m_height) and returns true for OK. nullptr restores the real dialog; each
// returns the previous hook.
using ExportSettingsHook = bool (*)(CExportDlg& dialog);
ExportSettingsHook SetExportSettingsHook(ExportSettingsHook hook);
using MovieSettingsHook = bool (*)(CMovieDlg& dialog);
MovieSettingsHook SetMovieSettingsHook(MovieSettingsHook hook);
using DocumentSettingsHook = bool (*)(CDocumentExportDlg& dialog);
DocumentSettingsHook SetDocumentSettingsHook(DocumentSettingsHook hook);
