#pragma once

#include "export/documentexport.h"

class CData;

// Writes the guide as one HTML file that needs nothing beside it: every
// picture inside it as a data: address (PNG or JPEG, see DocumentPicture), a
// page that fits narrow and wide windows alike, the title, then the steps as
// a numbered list, each picture with its description under it. Titles and
// descriptions are text, never markup; a description's line breaks become
// line breaks. UTF-8, "\n" line ends. The file at path is replaced only when
// the export is complete.
ExportOutcome ExportSingleFileHtml(const CData& data, const QString& path,
                                   const DocumentOptions& options,
                                   ExportProgress* progress = nullptr);

// The page's text around its pictures, for the tests: the part before the
// steps, one step (with its picture's data: address, or none), and the end.
QByteArray SingleHtmlHead(const QString& title);
QByteArray SingleHtmlStep(int number, const QString& description, const QByteArray& pictureUri,
                          QSize pictureSize);
QByteArray SingleHtmlTail();
