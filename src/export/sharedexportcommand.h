#pragma once

#include "export/exportcommand.h"

#include <QString>

#include <optional>

// "pictra --export OUT.EXT FILE.pictra [options]" for the one-file formats, as
// the command line gives it (OUT.html with --single-file, .md, .pdf, .odt,
// .mp4, .webm, .gif). What is not given is what the dialogs open with: the
// guide's title and seconds per page, the capture target's size (the first
// page's picture size when the target is empty; one size given sets the
// other in proportion), the locale's paper.
struct SharedExportRequest {
    ExportKind kind = ExportKind::SingleHtml;
    QString output;
    QString project;
    std::optional<QString> title;   // documents
    std::optional<int> width;       // from 1 on
    std::optional<int> height;      // from 1 on
    std::optional<int> seconds;     // movies, from 1 on
    std::optional<PaperSize> paper; // PDF
};

// Exports a guide in one of the one-file formats without any window. Returns
// the process exit code: 0 done, 1 failed (message in err).
int RunSharedExportCommand(const SharedExportRequest& request, QString& out, QString& err);

// Whether writing kind needs Qt's fonts (and so a GUI application, which may
// run on the offscreen platform): the PDF and the ODT.
bool SharedExportNeedsFonts(ExportKind kind);
