#include "export/htmlexportcommand.h"

#include "data/cdata.h"
#include "export/headlessexport.h"
#include "export/htmlexport.h"
#include "platform/memoryreuse.h"

#include <QCoreApplication>
#include <QDir>

int RunHtmlExport(const HtmlExportRequest& request, QString& out, QString& err) {
    // Its pictures are coded from a few rows at a time and its buffers come
    // and go on every thread: reused, they are not faulted in anew each time.
    // The document formats, which hold their pictures whole, would keep far
    // more memory this way for no gain.
    KeepFreedMemoryForReuse();
    CData data;
    NamedPictures named;
    if (const int code = ReadExportGuide(request.project, data, err, &named))
        return code;

    int width, height;
    CommandLineExportSize(data, request.width, request.height, SizeFormula::RatioFirst, width,
                          height);
    // The writer's own size check, before anything is written.
    const PictureFault fault =
        data.PageCount() > 0 ? HtmlPictureSizeFault(width, height) : PictureFault::None;
    if (fault != PictureFault::None) {
        err = QString::fromLatin1(fault == PictureFault::EmptySize
                                      ? "pictra: the picture size %1x%2 is empty; give --width "
                                        "and --height\n"
                                      : "pictra: the picture size %1x%2 is too large\n")
                  .arg(width)
                  .arg(height);
        return 1;
    }

    const QString title = request.title.value_or(data.title);
    HtmlPictureReport report;
    const bool written =
        ExportHtml(data, request.output, title, width, height, nullptr, 0, &report);
    NameUnreadPictures(request.project, data, named, err);
    if (!written) {
        // The message says why, as the file-error messages do.
        const QString shown = QDir::toNativeSeparators(request.output);
        err = QStringLiteral("%1: %2 %3\n")
                  .arg(shown, QCoreApplication::translate("CommandLine", "失敗しました。"),
                       FileErrorText(CauseFromFileError(request.output), shown));
        return 1;
    }
    if (report.missing > 0) {
        err = QStringLiteral("%1: %2\n")
                  .arg(QDir::toNativeSeparators(request.output),
                       PictureReportMessage(report, width, height));
        return 1;
    }
    out = QStringLiteral("%1: %2 pages, pictures %3x%4 in %5\n")
              .arg(request.output)
              .arg(data.PageCount())
              .arg(width)
              .arg(height)
              .arg(HtmlImageFolder(request.output));
    return 0;
}
