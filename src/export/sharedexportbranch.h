#pragma once

#include "export/exportcommand.h"

#include <QString>

class CData;

// The export command's branch for the one-file formats, with the chosen path:
// the documents ask for the title, the picture size (from the capture target,
// or the first page's size without one) and for a PDF the paper (the last one
// chosen, kept in the user's settings); the movies ask for the seconds a page
// and the movie size, kept in data as the AVI movie keeps them. Then the
// export runs with its progress; a failure, a stop and pages without a
// picture are told.
void RunSharedExport(CData& data, ExportKind kind, const QString& path, ExportHost& host);

// The paper the PDF export last used, or the locale's default; and keeping it.
PaperSize SavedPaperSize();
void SavePaperSize(PaperSize paper);
