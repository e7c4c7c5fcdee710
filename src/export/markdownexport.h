#pragma once

#include "export/documentexport.h"

class CData;

// Writes the guide as CommonMark: NAME.md with the title as its heading and
// the steps as a numbered list, each with its picture and its description,
// and the pictures in the folder NAME_images beside it ("step-1.png" or
// ".jpg", see DocumentPicture), linked relatively, so that the guide reads
// the same on the web sites that show repositories and in pandoc, and two
// exports into one folder keep their own pictures. Text is escaped as text;
// a description's line breaks become hard line breaks. The pictures are made
// in a hidden folder first and moved in only when all of them are written,
// with the .md last; pictures an earlier export of the same name left there
// and this one has not written are removed, nothing else in the folder is
// touched.
ExportOutcome ExportMarkdown(const CData& data, const QString& path, const DocumentOptions& options,
                             ExportProgress* progress = nullptr);

// The folder of the pictures of an export to path: NAME_images beside it.
QString MarkdownPictureFolder(const QString& path);

// The text of the .md for the pages, given the file name of each page's
// picture inside the picture folder (empty: the page has no picture).
QByteArray MarkdownDocument(const CData& data, const QString& title, const QString& folderName,
                            const QStringList& pictureFiles);
