#pragma once

#include "export/documentexport.h"
#include "export/pdflayout.h"

#include <optional>

class CData;

enum class PaperSize { A4, Letter };

struct PdfOptions : DocumentOptions {
    PaperSize paper = PaperSize::A4;
};

// A4, but Letter where the desktop's locale measures in inches (the USA and
// its neighbours that use Letter), as office programs choose.
PaperSize DefaultPaperSize();
// "a4" or "letter", in any case; nothing for another name.
std::optional<PaperSize> PaperSizeNamed(const QString& name);

// Where a PDF export put things, for the tests: the plan in the writer's
// units, the content rectangle's corner on the sheet in those units, and how
// many of them make a point (1/72 inch).
struct PdfReport {
    PdfPlan plan;
    QPointF contentOrigin;
    double unitsPerPoint = 1;
};

// Writes the guide as a PDF on A4 or Letter sheets: the title, then one block
// a step (its number, its picture scaled to the content width with its
// proportions kept, its description under it), the sheet's number and count
// at the foot of every sheet. All text is real text in an embedded Japanese
// font, so it can be searched, selected and copied. The pictures are fitted
// into options.pictureBox first (their pixels; an empty box keeps them) and
// made ready on several threads. The file at path is replaced only when the
// export is complete.
ExportOutcome ExportPdf(const CData& data, const QString& path, const PdfOptions& options,
                        ExportProgress* progress = nullptr, PdfReport* report = nullptr);

// The families of the PDF's text, Japanese first.
QStringList PdfFontFamilies();
