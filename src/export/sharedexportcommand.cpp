#include "export/sharedexportcommand.h"

#include "data/cdata.h"
#include "export/headlessexport.h"
#include "export/sharedexport.h"

#include <QDir>

bool SharedExportNeedsFonts(ExportKind kind) {
    return kind == ExportKind::Pdf || kind == ExportKind::Odt;
}

int RunSharedExportCommand(const SharedExportRequest& request, QString& out, QString& err) {
    CData data;
    NamedPictures named;
    if (const int code = ReadExportGuide(request.project, data, err, &named))
        return code;

    const bool movie = IsVideoExport(request.kind);
    int width, height;
    // Each size as its dialog would follow the other.
    CommandLineExportSize(data, request.width, request.height,
                          movie ? SizeFormula::ProductFirst : SizeFormula::RatioFirst, width,
                          height);
    SharedExportSettings settings;
    settings.title = request.title.value_or(data.title);
    settings.size = QSize(width, height);
    settings.frameSeconds = request.seconds.value_or(data.frameSeconds);
    settings.paper = request.paper.value_or(DefaultPaperSize());

    const QString shown = QDir::toNativeSeparators(request.output);
    const ExportOutcome outcome = WriteSharedExport(data, request.kind, request.output, settings);
    NameUnreadPictures(request.project, data, named, err);
    if (!outcome.Ok()) {
        err += QStringLiteral("%1: %2\n").arg(shown, outcome.message);
        return 1;
    }
    if (outcome.missingPictures > 0)
        err += QStringLiteral("%1: %2\n")
                   .arg(shown, MissingPicturesMessage(request.kind, outcome.missingPictures));
    if (movie)
        out = QStringLiteral("%1: %2 pages, %3 s each, %4x%5\n")
                  .arg(shown)
                  .arg(data.PageCount() - outcome.missingPictures)
                  .arg(settings.frameSeconds)
                  .arg(width)
                  .arg(height);
    else
        out = QStringLiteral("%1: %2 pages\n").arg(shown).arg(data.PageCount());
    return 0;
}
