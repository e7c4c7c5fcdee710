#include "export/exportcommand.h"

#include "data/cdata.h"
#include "data/guideinuse.h"
#include "data/paths.h"
#include "export/htmlexport.h"
#include "export/movieexport.h"

const char* const kExportFilter = "HTMLファイル(*.html)|*.html|AVIビデオファイル(*.avi)|*.avi|";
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
    std::unique_ptr<HtmlExportProgress> shown = host.ShowProgress();
    PictureCount progress(shown.get());
    HtmlPictureReport report;
    const bool written = ExportHtml(data, path, settings.title, settings.width, settings.height,
                                    &progress, 0, &report);
    shown.reset();
    if (!written) {
        host.ShowWarning(QStringLiteral("失敗しました"));
        return;
    }
    if (report.missing > 0)
        host.ShowWarning(PictureReportMessage(report, settings.width, settings.height));
    if (progress.LeftOut() > 0) {
        host.ShowInformation(
            QStringLiteral("書き出しを中止しました。%1 枚の画像が書き出されていません。")
                .arg(progress.LeftOut()));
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

void RunExportCommand(CData& data, ExportHost& host) {
    const QString path = host.AskExportPath();
    if (path.isEmpty())
        return;
    switch (ExportKindOf(path)) {
    case ExportKind::Html:
        exportHtml(data, path, host);
        break;
    case ExportKind::Movie:
        if (movieBranch())
            movieBranch()(path);
        else
            RunMovieExport(data, path, host);
        break;
    case ExportKind::None:
        break;
    }
}
