#include "export/sharedexport.h"

#include <QCoreApplication>

#include "export/markdownexport.h"
#include "export/odtexport.h"
#include "export/pdfexport.h"
#include "export/singlehtmlexport.h"
#include "export/videoexport.h"

ExportOutcome WriteSharedExport(const CData& data, ExportKind kind, const QString& path,
                                const SharedExportSettings& settings, ExportProgress* progress) {
    DocumentOptions document;
    document.title = settings.title;
    document.pictureBox = settings.size;
    VideoOptions video;
    video.size = settings.size;
    video.frameSeconds = settings.frameSeconds;
    switch (kind) {
    case ExportKind::SingleHtml:
        return ExportSingleFileHtml(data, path, document, progress);
    case ExportKind::Markdown:
        return ExportMarkdown(data, path, document, progress);
    case ExportKind::Pdf: {
        PdfOptions pdf;
        static_cast<DocumentOptions&>(pdf) = document;
        pdf.paper = settings.paper;
        return ExportPdf(data, path, pdf, progress);
    }
    case ExportKind::Odt:
        return ExportOdt(data, path, document, progress);
    case ExportKind::Mp4:
        video.format = VideoFormat::Mp4;
        return ExportVideo(data, path, video, progress);
    case ExportKind::WebM:
        video.format = VideoFormat::WebM;
        return ExportVideo(data, path, video, progress);
    case ExportKind::Gif:
        video.format = VideoFormat::Gif;
        return ExportVideo(data, path, video, progress);
    default:
        break;
    }
    return ExportOutcome::Failure(
        QCoreApplication::translate("SharedExport", "この形式には書き出せません。"));
}

QString MissingPicturesMessage(ExportKind kind, int pages) {
    if (pages <= 0)
        return QString();
    if (IsVideoExport(kind))
        return QCoreApplication::translate("SharedExport",
                                           "画像のない %1 ページは動画に入っていません。")
            .arg(pages);
    return QCoreApplication::translate("SharedExport",
                                       "画像のない %1 ページは、画像なしで書き出しました。")
        .arg(pages);
}
