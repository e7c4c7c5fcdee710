#pragma once

#include "export/exportcommand.h"

#include <QSize>
#include <QString>

class CData;

// What the one-file exports are given, whether the export command's dialogs
// or the command line chose it.
struct SharedExportSettings {
    QString title;                   // the documents' title
    QSize size;                      // the documents' pictures fitted into it (empty: their own
                                     // size); the movie's size
    int frameSeconds = 5;            // movies: the seconds a page is shown
    PaperSize paper = PaperSize::A4; // PDF
};

// Writes data as kind (one of the one-file formats) at path with the settings.
ExportOutcome WriteSharedExport(const CData& data, ExportKind kind, const QString& path,
                                const SharedExportSettings& settings,
                                ExportProgress* progress = nullptr);

// What a finished export of kind says of pages without a picture; empty when
// there were none.
QString MissingPicturesMessage(ExportKind kind, int pages);
