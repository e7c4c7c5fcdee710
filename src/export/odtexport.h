#pragma once

#include "export/documentexport.h"

class CData;

// Writes the guide as an OpenDocument text (.odt) that office programs open:
// the title, then for each step its number, its picture (embedded in the
// file, shown at most as wide as a page's text) and its description, whose
// line breaks stay line breaks. The pictures are made on several threads as
// PNG, which ODF's writer stores as it is (it would store a JPEG decoded, as
// PNG, on its one thread). The file at path is replaced only when the export
// is complete.
ExportOutcome ExportOdt(const CData& data, const QString& path, const DocumentOptions& options,
                        ExportProgress* progress = nullptr);

// The largest size a picture is shown at in the document, in CSS pixels (96
// an inch): the text width of an A4 or Letter page with 2 cm margins, and
// most of its height.
constexpr int kOdtPictureWidth = 640;
constexpr int kOdtPictureHeight = 820;
