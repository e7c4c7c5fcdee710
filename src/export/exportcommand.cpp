#include "export/exportcommand.h"

#include <QCoreApplication>

#include "data/cdata.h"
#include "data/guideinuse.h"
#include "data/paths.h"
#include "export/htmlexport.h"
#include "export/movieexport.h"
#include "export/sharedexportbranch.h"

const char* const kExportFilter = QT_TRANSLATE_NOOP(
    "ExportDialog", "HTMLファイル(*.html)|*.html|AVIビデオファイル(*.avi)|*.avi|"
                    "HTMLファイル (1ファイル)(*.html)|*.html|Markdown(*.md)|*.md|"
                    "PDF(*.pdf)|*.pdf|ODT文書(*.odt)|*.odt|MP4ビデオ(*.mp4)|*.mp4|"
                    "WebMビデオ(*.webm)|*.webm|GIFアニメーション(*.gif)|*.gif|");
const char* const kExportDefaultExt = "html";

namespace {
MovieExportBranch& movieBranch() {
    static MovieExportBranch branch;
    return branch;
}

// Passes the steps of the pictures on to the host's progress and keeps how far
// they got and whether the user stopped them.
class PictureCount : public HtmlExportProgress {
public:
    explicit PictureCount(HtmlExportProgress* shown) : m_shown(shown) {}
    bool Step(int done, int total) override {
        m_done = done;
        m_total = total;
        if (m_shown && !m_shown->Step(done, total))
            m_stopped = true;
        return !m_stopped;
    }
    // The pictures the user's stop left out.
    int LeftOut() const { return m_stopped ? m_total - m_done : 0; }

private:
    HtmlExportProgress* m_shown;
    int m_done = 0;
    int m_total = 0;
    bool m_stopped = false;
};

void exportHtml(CData& data, const QString& path, ExportHost& host) {
    // The base is the capture target as it is now, not any page's size.
    HtmlExportSettings settings{data.title, data.targetRect.Width(), data.targetRect.Height()};
    if (!host.AskHtmlSettings(settings))
        return;
    data.title = settings.title;

    // A size no picture can have is said before anything is written.
    if (const PictureFault fault = HtmlPictureSizeFault(settings.width, settings.height);
        fault != PictureFault::None) {
        host.ShowWarning(PictureSizeMessage(fault, settings.width, settings.height));
        return;
    }

    const GuideInUse inUse; // the pages are read on worker threads
    std::unique_ptr<ExportProgress> shown = host.ShowProgress();
    PictureCount progress(shown.get());
    HtmlPictureReport report;
    const bool written = ExportHtml(data, path, settings.title, settings.width, settings.height,
                                    &progress, 0, &report);
    shown.reset();
    if (!written) {
        host.ShowWarning(QCoreApplication::translate("ExportCommand", "失敗しました"));
        return;
    }
    if (report.missing > 0)
        host.ShowWarning(PictureReportMessage(report, settings.width, settings.height));
    if (progress.LeftOut() > 0) {
        host.ShowInformation(
            QCoreApplication::translate(
                "ExportCommand", "書き出しを中止しました。%1 枚の画像が書き出されていません。")
                .arg(progress.LeftOut()));
    }
}
} // namespace

bool CanExport(const CData& data) {
    return data.PageCount() >= 1;
}

ExportKind ExportKindOf(const QString& path, int fileType) {
    QString ext;
    GetPathExtension(ext, path);
    // Latin-1 keeps every ASCII letter, and QByteArray lowers ASCII letters only.
    const QByteArray lower = ext.toLatin1().toLower();
    if (lower == "html")
        return fileType == kSingleFileHtmlType ? ExportKind::SingleHtml : ExportKind::Html;
    const struct {
        const char* ext;
        ExportKind kind;
    } kinds[] = {{"avi", ExportKind::Movie}, {"md", ExportKind::Markdown},
                 {"pdf", ExportKind::Pdf},   {"odt", ExportKind::Odt},
                 {"mp4", ExportKind::Mp4},   {"webm", ExportKind::WebM},
                 {"gif", ExportKind::Gif}};
    for (const auto& k : kinds) {
        if (lower == k.ext)
            return k.kind;
    }
    return ExportKind::None;
}

bool IsSharedExport(ExportKind kind) {
    return kind != ExportKind::None && kind != ExportKind::Html && kind != ExportKind::Movie;
}

bool IsVideoExport(ExportKind kind) {
    return kind == ExportKind::Mp4 || kind == ExportKind::WebM || kind == ExportKind::Gif;
}

void SetMovieExportBranch(MovieExportBranch branch) {
    movieBranch() = std::move(branch);
}

void RunExportCommand(CData& data, ExportHost& host) {
    const ExportHost::PathChoice choice = host.AskExportPath();
    const QString& path = choice.path;
    if (path.isEmpty())
        return;
    const ExportKind kind = ExportKindOf(path, choice.fileType);
    if (IsSharedExport(kind)) {
        RunSharedExport(data, kind, path, host);
        return;
    }
    switch (kind) {
    case ExportKind::Html:
        exportHtml(data, path, host);
        break;
    case ExportKind::Movie:
        if (movieBranch())
            movieBranch()(path);
        else
            RunMovieExport(data, path, host);
        break;
    default:
        break;
    }
}
