#include "export/exportcommand.h"

#include "data/balloonhost.h"
#include "data/cdata.h"
#include "data/guideinuse.h"
#include "data/paths.h"
#include "export/cexportdlg.h"
#include "export/cexportprogressdlg.h"
#include "export/htmlexport.h"
#include "export/movieexport.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"

const char* const kExportFilter = "HTMLファイル(*.html)|*.html|AVIビデオファイル(*.avi)|*.avi|";
const char* const kExportDefaultExt = "html";

namespace {
MovieExportBranch& movieBranch() {
    static MovieExportBranch branch;
    return branch;
}
ExportSettingsHook g_settingsHook = nullptr;

void exportHtml(CData& data, const QString& path, QWidget* parent) {
    CExportDlg dialog(parent);
    dialog.m_title = data.title;
    // The base is the capture target as it is now, not any page's size.
    dialog.SetBaseSize(data.targetRect.Width(), data.targetRect.Height());
    if (!AskSettings(dialog, g_settingsHook))
        return;
    data.title = dialog.m_title;

    // A size no picture can have is said before anything is written.
    if (const PictureFault fault = HtmlPictureSizeFault(dialog.m_width, dialog.m_height);
        fault != PictureFault::None) {
        PictraMessageBox(PictureSizeMessage(fault, dialog.m_width, dialog.m_height),
                         QMessageBox::Ok, QMessageBox::Warning, parent);
        return;
    }

    const GuideInUse inUse; // the pages are read on worker threads
    CExportProgressDlg progress(parent);
    HtmlPictureReport report;
    const bool written = ExportHtml(data, path, dialog.m_title, dialog.m_width, dialog.m_height,
                                    &progress, 0, &report);
    progress.hide();
    if (!written) {
        PictraMessageBox(QStringLiteral("失敗しました"), QMessageBox::Ok, QMessageBox::Warning,
                         parent);
        return;
    }
    if (report.missing > 0) {
        PictraMessageBox(PictureReportMessage(report, dialog.m_width, dialog.m_height),
                         QMessageBox::Ok, QMessageBox::Warning, parent);
    }
    if (progress.WasCancelled() && progress.Done() < progress.Total()) {
        PictraMessageBox(
            QStringLiteral("書き出しを中止しました。%1 枚の画像が書き出されていません。")
                .arg(progress.Total() - progress.Done()),
            QMessageBox::Ok, QMessageBox::Information, parent);
    }
}
} // namespace

bool CanExport(const CData& data) {
    return data.PageCount() >= 1;
}

ExportKind ExportKindOf(const QString& path) {
    QString ext;
    GetPathExtension(ext, path);
    // Latin-1 keeps every ASCII letter, and QByteArray lowers ASCII letters only.
    const QByteArray lower = ext.toLatin1().toLower();
    if (lower == "html")
        return ExportKind::Html;
    if (lower == "avi")
        return ExportKind::Movie;
    return ExportKind::None;
}

void SetMovieExportBranch(MovieExportBranch branch) {
    movieBranch() = std::move(branch);
}

ExportSettingsHook SetExportSettingsHook(ExportSettingsHook hook) {
    ExportSettingsHook previous = g_settingsHook;
    g_settingsHook = hook;
    return previous;
}

void RunExportCommand(CData& data, BalloonHost* balloon, QWidget* parent) {
    BalloonHidden hidden(balloon);
    FileDialogRequest request;
    request.save = true;
    request.filter = QString::fromUtf8(kExportFilter);
    request.defaultExt = QString::fromLatin1(kExportDefaultExt);
    const QString path = PictraFileDialog(request, parent);
    if (path.isEmpty())
        return;
    switch (ExportKindOf(path)) {
    case ExportKind::Html:
        exportHtml(data, path, parent);
        break;
    case ExportKind::Movie:
        if (movieBranch())
            movieBranch()(path);
        else
            RunMovieExport(data, path, parent);
        break;
    case ExportKind::None:
        break;
    }
}
