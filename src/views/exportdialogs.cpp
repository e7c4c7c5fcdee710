#include "views/exportdialogs.h"

#include "export/movieexport.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "views/balloonhost.h"
#include "views/cdocumentexportdlg.h"
#include "views/cexportdlg.h"
#include "views/cexportprogressdlg.h"
#include "views/cmoviedlg.h"
#include "views/cpictraview.h"

#include <QCoreApplication>

namespace {
ExportSettingsHook g_exportSettingsHook = nullptr;
MovieSettingsHook g_movieSettingsHook = nullptr;
DocumentSettingsHook g_documentSettingsHook = nullptr;
} // namespace

ExportHost::PathChoice ExportDialogs::AskExportPath() {
    FileDialogRequest request;
    request.save = true;
    request.filter = QCoreApplication::translate("ExportDialog", kExportFilter);
    request.defaultExt = QString::fromLatin1(kExportDefaultExt);
    const FileDialogChoice choice = PictraFileDialogChoice(request, m_parent);
    return {choice.path, choice.fileType};
}

bool ExportDialogs::AskHtmlSettings(HtmlExportSettings& settings) {
    CExportDlg dialog(m_parent);
    dialog.m_title = settings.title;
    dialog.SetBaseSize(settings.width, settings.height);
    if (!AskSettings(dialog, g_exportSettingsHook))
        return false;
    settings.title = dialog.m_title;
    settings.width = dialog.m_width;
    settings.height = dialog.m_height;
    return true;
}

bool ExportDialogs::AskMovieSettings(MovieExportSettings& settings) {
    CMovieDlg dialog(m_parent);
    dialog.m_frameSeconds = settings.frameSeconds;
    dialog.SetBaseSize(settings.width, settings.height);
    if (!AskSettings(dialog, g_movieSettingsHook))
        return false;
    settings.frameSeconds = dialog.m_frameSeconds;
    settings.width = dialog.m_width;
    settings.height = dialog.m_height;
    return true;
}

bool ExportDialogs::AskDocumentSettings(DocumentExportSettings& settings) {
    CDocumentExportDlg dialog(settings.kind == ExportKind::Pdf, m_parent);
    dialog.m_title = settings.title;
    dialog.m_paper = settings.paper;
    dialog.SetBaseSize(settings.width, settings.height);
    if (!AskSettings(dialog, g_documentSettingsHook))
        return false;
    settings.title = dialog.m_title;
    settings.width = dialog.m_width;
    settings.height = dialog.m_height;
    settings.paper = dialog.m_paper;
    return true;
}

std::unique_ptr<ExportProgress> ExportDialogs::ShowProgress() {
    return std::make_unique<CExportProgressDlg>(m_parent);
}

bool ExportDialogs::RecordMovie(const QString& path) {
    return m_view && m_view->RecordMovie(path);
}

void ExportDialogs::ShowWarning(const QString& text) {
    PictraMessageBox(text, QMessageBox::Ok, QMessageBox::Warning, m_parent);
}

void ExportDialogs::ShowInformation(const QString& text) {
    PictraMessageBox(text, QMessageBox::Ok, QMessageBox::Information, m_parent);
}

void RunExportCommand(CData& data, BalloonHost* balloon, CPictraView* view, QWidget* parent) {
    BalloonHidden hidden(balloon);
    ExportDialogs host(view, parent);
    RunExportCommand(data, host);
}

void RunMovieExport(CData& data, CPictraView* view, const QString& path, QWidget* parent) {
    ExportDialogs host(view, parent);
    RunMovieExport(data, path, host);
}

ExportSettingsHook SetExportSettingsHook(ExportSettingsHook hook) {
    const ExportSettingsHook previous = g_exportSettingsHook;
    g_exportSettingsHook = hook;
    return previous;
}

MovieSettingsHook SetMovieSettingsHook(MovieSettingsHook hook) {
    const MovieSettingsHook previous = g_movieSettingsHook;
    g_movieSettingsHook = hook;
    return previous;
}

DocumentSettingsHook SetDocumentSettingsHook(DocumentSettingsHook hook) {
    const DocumentSettingsHook previous = g_documentSettingsHook;
    g_documentSettingsHook = hook;
    return previous;
}
