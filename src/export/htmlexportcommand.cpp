#include "export/htmlexportcommand.h"

#include "data/cdata.h"
#include "export/exportargs.h"
#include "export/htmlexport.h"

#include <QDir>

#include <climits>
#include <optional>

namespace {
const char* const kUsage =
    "usage: pictra --export OUT.html FILE.pictra [--title TEXT] [--width N] [--height N]\n";

struct Options {
    QString output;
    QString project;
    std::optional<QString> title;
    std::optional<int> width;
    std::optional<int> height;
};

bool parse(const QStringList& args, Options& o) {
    const auto split = SplitExportArgs(
        args, {QStringLiteral("--title"), QStringLiteral("--width"), QStringLiteral("--height")});
    if (!split)
        return false;
    o.output = split->output;
    o.project = split->project;
    o.title = split->Value(QStringLiteral("--title"));
    // A size is a whole number from 1 on.
    return split->Number(QStringLiteral("--width"), 1, INT_MAX, o.width) &&
           split->Number(QStringLiteral("--height"), 1, INT_MAX, o.height);
}
} // namespace

int RunHtmlExportCommand(const QStringList& args, QString& out, QString& err) {
    Options o;
    CData data;
    if (const int code = StartExportCommand(parse(args, o), kUsage, o.project, data, err))
        return code;

    int width, height;
    CommandLineExportSize(data, o.width, o.height, SizeFormula::RatioFirst, width, height);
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

    const QString title = o.title.value_or(data.title);
    HtmlPictureReport report;
    if (!ExportHtml(data, o.output, title, width, height, nullptr, 0, &report)) {
        // The message says why, as the file-error messages do.
        const QString shown = QDir::toNativeSeparators(o.output);
        err = QStringLiteral("%1: %2 %3\n")
                  .arg(shown, QStringLiteral("失敗しました。"),
                       FileErrorText(CauseFromFileError(o.output), shown));
        return 1;
    }
    if (report.missing > 0) {
        err = QStringLiteral("%1: %2\n")
                  .arg(QDir::toNativeSeparators(o.output),
                       PictureReportMessage(report, width, height));
        return 1;
    }
    out = QStringLiteral("%1: %2 pages, pictures %3x%4 in %5\n")
              .arg(o.output)
              .arg(data.PageCount())
              .arg(width)
              .arg(height)
              .arg(HtmlImageFolder(o.output));
    return 0;
}
